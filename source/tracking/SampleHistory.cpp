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
        for (int i = 0; i < count; ++i)
            sum += samples[i] >> 4;
        return static_cast<int>(divideRounded(sum, count)) * 16;
    }
    for (int i = 0; i < count; ++i)
        sum += samples[i];
    return static_cast<int>(divideRounded(sum, count));
}

} // namespace korvana
