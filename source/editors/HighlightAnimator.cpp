#include "editors/HighlightAnimator.h"

#include "editors/GestureMappingComponentMessage.h"

namespace korvana
{

namespace
{
constexpr int lightUpMs = 100;
constexpr int backToRestMs = 200;
/** A fading highlight moves about 30 times a second, and each step repaints every
    fading row: a tenth of a second's fade looks no different in three steps than
    in four. 34 ms, not 33: three steps make the light-up and six the way back to
    rest, so that neither waits for one more step after its end. */
constexpr int fadeStepMs = 34;
static_assert(3 * fadeStepMs >= lightUpMs && 6 * fadeStepMs >= backToRestMs);
} // namespace

HighlightAnimator::HighlightAnimator(GestureHighlights::Clock clock)
    : highlights(*this, clock)
    , fader(clock)
{
}

HighlightAnimator::~HighlightAnimator()
{
    stopTimer();
    fader.cancelAll();
}

void HighlightAnimator::addTarget(GestureCode code, juce::Component* component, bool autoRelease,
                                  float restAlpha)
{
    highlights.addTarget(code, HighlightTarget(component, autoRelease, restAlpha, 1.0f));
    if (component != nullptr)
        component->setAlpha(restAlpha);
}

void HighlightAnimator::processGesture(GestureCode code, float value)
{
    highlights.processGesture(code, value);
}

void HighlightAnimator::setEnabled(bool enabled)
{
    highlights.setEnabled(enabled);
    if (!enabled)
        putEveryHighlightToRest();
}

void HighlightAnimator::setWindowShowing(bool showing)
{
    highlights.setWindowShowing(showing);
    if (!showing)
        putEveryHighlightToRest();
}

void HighlightAnimator::putEveryHighlightToRest()
{
    // What is lit now may have ended unseen; nothing stays lit that nobody will
    // switch off.
    for (const auto* target : highlights.forgetAll())
        for (auto* c : target->components)
            fader.fadeTo(*c, target->restAlpha, 0);
    fader.cancelAll();
    stopTimer();
}

void HighlightAnimator::timerCallback()
{
    fader.step();
    std::vector<const HighlightTarget*> wentOut;
    highlights.expire(wentOut);
    for (const auto* target : wentOut)
        animate({HighlightChange::backToRest, target});
    scheduleTimer();
}

void HighlightAnimator::scheduleTimer()
{
    if (fader.isFading())
    {
        if (!isTimerRunning() || getTimerInterval() != fadeStepMs)
            startTimer(fadeStepMs);
        return;
    }
    const auto untilExpiry = highlights.msUntilNextExpiry();
    if (untilExpiry < 0)
        stopTimer();
    else
        startTimer(int(juce::jlimit(
            juce::int64(1), juce::int64(GestureHighlights::autoReleaseMs + 1), untilExpiry)));
}

void HighlightAnimator::handleMessage(const juce::Message& message)
{
    if (dynamic_cast<const GestureMappingComponentMessage*>(&message) == nullptr)
        return;
    const auto changes = highlights.takeChanges();
    if (changes.empty())
        return;
    for (const auto& change : changes)
        animate(change);
    // A running timer (fading, or waiting for an earlier highlight to go out)
    // comes no later than it needs to; only a stopped one is started here.
    if (!isTimerRunning() || (fader.isFading() && getTimerInterval() != fadeStepMs))
        scheduleTimer();
}

void HighlightAnimator::animate(const HighlightChange& change)
{
    if (change.target == nullptr || change.target->isEmpty())
        return;

    const auto& target = *change.target;
    if (change.kind == HighlightChange::lightUp)
    {
        // Switched off or hidden since: it would stay lit.
        if (!highlights.isLive())
            return;
        for (auto* c : target.components)
            fader.fadeTo(*c, target.activeAlpha, lightUpMs);
    }
    else
    {
        for (auto* c : target.components)
            fader.fadeTo(*c, target.restAlpha, backToRestMs);
    }
}

} // namespace korvana
