#pragma once

#include <juce_core/juce_core.h>

namespace korvana
{

/** A rolling average of the last few integer samples of one measurement (the
    thumb lift votes, the openness votes), with its own read-write lock so that
    the robustness preference can resize it while frames are analysed.

    The ring holds up to 40 samples; only the first length() entries count. The
    mean is cached on every change and rounded half away from zero. The nibble
    variant averages the upper nibble of each sample (openness values 0x10 and
    0x20) and reports the rounded result shifted back up by four bits. */
class SampleHistory
{
public:
    static constexpr int capacity = 40;
    static constexpr int defaultLength = 10;

    enum class Kind
    {
        plain,
        nibble
    };

    explicit SampleHistory(Kind kind = Kind::plain, int initialLength = defaultLength) noexcept;

    /** Stores a sample at the write position, advances it and refreshes the mean. */
    void push(int value) noexcept;

    /** Sets every counted entry, and the mean, to the value. */
    void fill(int value) noexcept;

    int mean() const noexcept;

    /** Clamps n to 1..40, restarts writing at 0 and fills with the current mean. */
    void setLength(int n) noexcept;

    int length() const noexcept;

    /** Integer division rounded half away from zero; 0 for a zero divisor. */
    static juce::int64 divideRounded(juce::int64 numerator, juce::int64 denominator) noexcept;

private:
    int computeMean() const noexcept;

    const Kind kind;
    juce::ReadWriteLock lock;
    int samples[capacity] = {};
    int count = defaultLength;
    int writePosition = 0;
    int cachedMean = 0;

    JUCE_DECLARE_NON_COPYABLE(SampleHistory)
};

} // namespace korvana
