/*
 * Lets go of held input when frames stop arriving. setHolding starts a timer when holding begins,
 * and check runs on each tick. The timer stops once nothing is held; otherwise release is called
 * once the later of the last frame and the start of holding is quietLimitMs old.
 */
#include "actions/HeldInputWatchdog.h"

namespace korvana
{

HeldInputWatchdog::HeldInputWatchdog(Clock lastFrameTimeToUse, std::function<void()> releaseToUse,
                                     Clock clockToUse)
    : lastFrameTime(std::move(lastFrameTimeToUse))
    , release(std::move(releaseToUse))
    , clock(std::move(clockToUse))
{
}

HeldInputWatchdog::~HeldInputWatchdog()
{
    stopTimer();
}

juce::int64 HeldInputWatchdog::now() const
{
    return clock ? clock() : static_cast<juce::int64>(juce::Time::getMillisecondCounterHiRes());
}

void HeldInputWatchdog::setHolding(bool isHolding)
{
    if (isHolding == holding.load())
        return;
    // Stored before holding is set, so a check that sees holding also sees this time.
    if (isHolding)
        holdingSince = now();
    holding = isHolding;
    // Started here, stopped by the timer itself once nothing is held.
    if (isHolding && !watching.exchange(true))
        startTimer(checkIntervalMs);
}

void HeldInputWatchdog::check()
{
    if (!holding.load())
    {
        stopTimer();
        watching = false;
        // Holding again since the look above: the setter saw the timer running.
        if (holding.load() && !watching.exchange(true))
            startTimer(checkIntervalMs);
        return;
    }

    const auto lastFrame = lastFrameTime ? lastFrameTime() : 0;
    // Example: last frame at 1000, holding since 1200, now 1700. The quiet span counts from 1200,
    // reaches 500 ms, and release fires. It fires again on each tick until holding ends.
    const auto quietSince = juce::jmax(lastFrame, holdingSince.load());
    if (now() - quietSince >= quietLimitMs && release)
        release();
}

} // namespace korvana
