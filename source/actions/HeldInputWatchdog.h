#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace korvana
{

/** Lets go of held input when the frames stop.

    A gesture that holds a key ends with a frame that shows its end; a tracking
    service that freezes, or goes silent with its connection open, never sends
    that frame, and the key would stay down for good. While the executor holds
    something, a timer on the message thread looks every checkIntervalMs at when
    the last frame came, and once none has come for quietLimitMs (well above a
    frame interval, below what a user notices) it asks for everything held to be
    let go. While nothing is held the timer does not run. */
class HeldInputWatchdog : private juce::Timer
{
public:
    static constexpr int quietLimitMs = 500;
    static constexpr int checkIntervalMs = 100;

    /** Milliseconds of a clock that never goes back. */
    using Clock = std::function<juce::int64()>;

    /** lastFrameTime: when the last frame came on the clock (0 for never);
        release: called on the message thread to let go of everything held;
        clock: juce::Time::getMillisecondCounterHiRes when empty. */
    HeldInputWatchdog(Clock lastFrameTime, std::function<void()> release, Clock clock = nullptr);
    ~HeldInputWatchdog() override;

    /** Any thread: whether something is held now. */
    void setHolding(bool holding);

    bool isWatching() const noexcept { return watching.load(); }

    /** The check the timer makes; message thread. */
    void check();

private:
    void timerCallback() override { check(); }
    juce::int64 now() const;

    Clock lastFrameTime;
    std::function<void()> release;
    Clock clock;
    std::atomic<bool> holding{false};
    std::atomic<bool> watching{false};
    std::atomic<juce::int64> holdingSince{0};

    JUCE_DECLARE_NON_COPYABLE(HeldInputWatchdog)
};

} // namespace korvana
