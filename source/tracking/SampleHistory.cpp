#include "tracking/SampleHistory.h"

namespace korvana
{

SampleHistory::SampleHistory(Kind kindValue, int initialLength) noexcept
    : kind(kindValue)
    , count(juce::jlimit(1, capacity, initialLength))
{
}

// Writers take the write lock: the history is read from other threads (tests,
// the robustness preference), and a cached mean written under a shared lock
// would race with those readers.
void SampleHistory::push(int value) noexcept
{
    const juce::ScopedWriteLock sl(lock);
    samples[writePosition] = value;
    if (++writePosition >= count)
        writePosition = 0;
    cachedMean = computeMean();
}

void SampleHistory::fill(int value) noexcept
{
    const juce::ScopedWriteLock sl(lock);
    for (int i = 0; i < count; ++i)
        samples[i] = value;
    cachedMean = value;
}

int SampleHistory::mean() const noexcept
{
    const juce::ScopedReadLock sl(lock);
    return cachedMean;
}

void SampleHistory::setLength(int n) noexcept
{
    const juce::ScopedWriteLock sl(lock);
    count = juce::jlimit(1, capacity, n);
    writePosition = 0;
    for (int i = 0; i < count; ++i)
        samples[i] = cachedMean;
}

int SampleHistory::length() const noexcept
{
    const juce::ScopedReadLock sl(lock);
    return count;
}

juce::int64 SampleHistory::divideRounded(juce::int64 numerator, juce::int64 denominator) noexcept
{
    if (denominator == 0)
        return 0;
    auto quotient = numerator / denominator;
    const auto remainder = numerator % denominator;
    if (2 * std::abs(remainder) >= std::abs(denominator))
        quotient += ((numerator < 0) != (denominator < 0)) ? -1 : 1;
    return quotient;
}

int SampleHistory::computeMean() const noexcept
{
    juce::int64 sum = 0;
    if (kind == Kind::nibble)
    {
        // A majority vote between 0x10 (counting 1) and 0x20 (counting 2): over a
        // window of only those two values this equals the rounded mean of the
        // nibbles, a tie going to 0x20. Averaging a window that still holds the
        // zeros of a reset would let a few 0x20 votes round to 0x10 (three of ten
        // give 0.6), reporting the opposite of what was seen; so a value is only
        // reported once it holds at least half of the window.
        int zeros = 0, ones = 0, twos = 0;
        for (int i = 0; i < count; ++i)
        {
            const int nibble = samples[i] >> 4;
            sum += nibble;
            zeros += nibble == 0 ? 1 : 0;
            ones += nibble == 1 ? 1 : 0;
            twos += nibble == 2 ? 1 : 0;
        }
        if (zeros > 0 && zeros + ones + twos == count)
        {
            if (2 * twos >= count)
                return 0x20;
            return 2 * ones >= count ? 0x10 : 0;
        }
        return static_cast<int>(divideRounded(sum, count)) * 16;
    }
    for (int i = 0; i < count; ++i)
        sum += samples[i];
    return static_cast<int>(divideRounded(sum, count));
}

} // namespace korvana
