/*
 * Judges each frame timestamp against the last one kept. A timestamp not behind it is accepted.
 * One behind it restarts the clock if it is a connection's first frame, or, once per connection,
 * if it jumps back more than restartJump; otherwise it is refused.
 */
#include "tracking/FrameClock.h"

namespace korvana
{

FrameClock::Verdict FrameClock::admit(juce::int64 timestamp) noexcept
{
    const bool first = firstOfConnection;
    firstOfConnection = false;

    if (!started || timestamp >= last)
    {
        started = true;
        last = timestamp;
        return Verdict::accept;
    }

    // Compared as unsigned: the distance between any two times fits.
    const auto behind = static_cast<juce::uint64>(last) - static_cast<juce::uint64>(timestamp);
    // Example: with last at 5000000, a new 4500000 is 500000 behind and refused, while a new
    // 3000000 restarts if still allowed.
    if (first || (restartAllowed && behind > static_cast<juce::uint64>(restartJump)))
    {
        restartAllowed = false;
        last = timestamp;
        return Verdict::restart;
    }
    return Verdict::refuse;
}

void FrameClock::newConnection() noexcept
{
    restartAllowed = true;
    firstOfConnection = true;
}

} // namespace korvana
