#include "editors/GestureHighlights.h"

#include "editors/GestureMappingComponentMessage.h"

namespace korvana
{

GestureHighlights::GestureHighlights(juce::MessageListener& recipient_, Clock clock_)
    : recipient(recipient_)
    , clock(std::move(clock_))
{
}

void GestureHighlights::addTarget(GestureCode code, const HighlightTarget& target)
{
    targets[code] = target;
}

const HighlightTarget& GestureHighlights::getTarget(GestureCode code) const noexcept
{
    const auto found = targets.find(code);
    return found != targets.end() ? found->second : HighlightTarget::empty();
}

juce::int64 GestureHighlights::now() const
{
    if (clock)
        return clock();
    return juce::int64(juce::Time::getMillisecondCounterHiRes());
}

void GestureHighlights::post(int kind, const HighlightTarget& target)
{
    recipient.postMessage(new GestureMappingComponentMessage(kind, &target));
}

void GestureHighlights::processGesture(GestureCode code, float value)
{
    if (!isLive())
        return;
    const auto found = targets.find(code);
    if (found == targets.end() || found->second.isEmpty())
        return;
    const auto& target = found->second;

    int kind = -1;
    if (value != 0.0f) // NaN counts as pressed
    {
        const auto time = now();
        const juce::ScopedLock sl(highlightLock);
        const auto lit = activeHighlights.find(code);
        if (target.autoRelease || lit == activeHighlights.end())
        {
            activeHighlights[code] = time;
            kind = GestureMappingComponentMessage::lightUp;
        }
    }
    else if (!target.autoRelease)
    {
        const juce::ScopedLock sl(highlightLock);
        if (activeHighlights.erase(code) > 0)
            kind = GestureMappingComponentMessage::backToRest;
    }

    if (kind >= 0)
        post(kind, target);
}

bool GestureHighlights::expire()
{
    const auto time = now();
    std::vector<const HighlightTarget*> expired;
    bool waiting = false;
    {
        const juce::ScopedLock sl(highlightLock);
        for (auto& [code, litAt] : activeHighlights)
        {
            if (litAt == 0)
                continue;
            const auto& target = getTarget(code);
            const bool autoRelease = !target.isEmpty() && target.autoRelease;
            if (time - litAt <= autoReleaseMs)
            {
                waiting = waiting || autoRelease;
                continue;
            }
            // A target that waits for its release keeps its entry.
            litAt = 0;
            if (autoRelease)
                expired.push_back(&target);
        }
    }
    for (const auto* target : expired)
        post(GestureMappingComponentMessage::backToRest, *target);
    return waiting;
}

std::vector<const HighlightTarget*> GestureHighlights::forgetAll()
{
    std::vector<const HighlightTarget*> lit;
    const juce::ScopedLock sl(highlightLock);
    for (const auto& [code, litAt] : activeHighlights)
    {
        juce::ignoreUnused(litAt);
        const auto& target = getTarget(code);
        if (!target.isEmpty())
            lit.push_back(&target);
    }
    activeHighlights.clear();
    return lit;
}

std::map<GestureCode, juce::int64> GestureHighlights::getActiveHighlights() const
{
    const juce::ScopedLock sl(highlightLock);
    return activeHighlights;
}

} // namespace korvana
