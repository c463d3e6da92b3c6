#pragma once

#include <juce_core/juce_core.h>

namespace korvana
{

/** Keeps the frames of one connection in the order of the service's clock.

    A restarted tracking service starts its clock again from zero, so a frame far
    behind the last one means the clock started over: that is taken once per
    connection (and for the first frame of a new connection, by however little it
    lies behind). Any other frame that lies behind the last one is refused. So a
    service whose timestamps jump back and forth is followed on one clock instead
    of being restarted on every other frame, which would let every held hand go and
    claim it afresh each time. */
class FrameClock
{
public:
    enum class Verdict
    {
        accept,
        restart, // the clock started over: times kept from the old clock are void
        refuse
    };

    /** Microseconds a clock must jump back within a connection to count as started
        over; frames less far behind are out of order. */
    static constexpr juce::int64 restartJump = 1000000;

    Verdict admit(juce::int64 timestamp) noexcept;

    /** A new connection may start its own clock, once. */
    void newConnection() noexcept;

    juce::int64 getLastTime() const noexcept { return last; }

private:
    juce::int64 last = 0;
    bool restartAllowed = true;
    bool firstOfConnection = false;
    bool started = false;
};

} // namespace korvana
