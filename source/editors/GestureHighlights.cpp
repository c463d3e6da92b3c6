/*
 * Decides, on the dispatch thread, which highlight targets light up or go back to rest, and queues
 * each decision for the message thread. addTarget builds a sorted table before any event.
 * processGesture records changes under the lock and posts one wake-up per batch, and takeChanges
 * hands the batch over and re-arms the post. expire and msUntilNextExpiry drive the timer for
 * auto-release targets.
 */
#include "editors/GestureHighlights.h"

#include "editors/GestureMappingComponentMessage.h"

#include <algorithm>

namespace korvana
{

GestureHighlights::GestureHighlights(juce::MessageListener& recipient_, Clock clock_)
    : recipient(recipient_)
    , clock(std::move(clock_))
{
}

void GestureHighlights::addTarget(GestureCode code, const HighlightTarget& target)
{
    // std::map nodes never move on insertion, so the pointers gathered below stay valid as targets
    // are added; iterating the map yields the codes in ascending order, which indexOf's binary
    // search relies on.
    targets[code] = target;

    // The map's entries stay where they are; only the index is rebuilt.
    codes.clear();
    byIndex.clear();
    for (const auto& [c, t] : targets)
    {
        codes.push_back(c);
        byIndex.push_back(&t);
    }
    const juce::ScopedLock sl(highlightLock);
    // Every target is reset to unlit with no waiting change, so adding one after events would lose
    // what was lit. The reserve keeps later push_backs from allocating, since pendingOrder never
    // holds more entries than there are targets.
    activeHighlights.assign(codes.size(), notLit);
    pendingKinds.assign(codes.size(), noChange);
    pendingOrder.clear();
    pendingOrder.reserve(codes.size());
}

int GestureHighlights::indexOf(GestureCode code) const noexcept
{
    const auto found = std::lower_bound(codes.begin(), codes.end(), code);
    return found != codes.end() && *found == code ? int(found - codes.begin()) : -1;
}

const HighlightTarget& GestureHighlights::getTarget(GestureCode code) const noexcept
{
    const int index = indexOf(code);
    return index >= 0 ? *byIndex[size_t(index)] : HighlightTarget::empty();
}

juce::int64 GestureHighlights::now() const
{
    const auto time = clock ? clock() : juce::int64(juce::Time::getMillisecondCounterHiRes());
    return juce::jmax(juce::int64(1), time); // 0 and notLit mean something else
}

void GestureHighlights::processGesture(GestureCode code, float value)
{
    if (!isLive())
        return;
    const int index = indexOf(code);
    if (index < 0)
        return;
    const auto i = size_t(index);
    const auto& target = *byIndex[i];
    const bool pressed = value != 0.0f; // NaN counts as pressed
    // A release of an auto-release target is ignored: only expire puts it out.
    if (target.isEmpty() || (!pressed && target.autoRelease))
        return;

    bool post = false;
    {
        const juce::ScopedLock sl(highlightLock);
        auto& litAt = activeHighlights[i];
        int kind = noChange;
        if (pressed)
        {
            // An auto-release target starts its time again; a state lights once.
            if (target.autoRelease || litAt == notLit)
            {
                litAt = now();
                kind = HighlightChange::lightUp;
            }
        }
        else if (litAt != notLit)
        {
            litAt = notLit;
            kind = HighlightChange::backToRest;
        }

        if (kind != noChange)
        {
            // Only a target's first waiting change enters pendingOrder; a later one overwrites the
            // kind, so lightUp and then backToRest before takeChanges leave one backToRest at the
            // first position.
            if (pendingKinds[i] == noChange)
                pendingOrder.push_back(index);
            pendingKinds[i] = kind;
            // Only a change that finds no message on its way posts one; takeChanges clears
            // wakePosted, so the first change after it posts again.
            post = !wakePosted;
            wakePosted = true;
        }
    }

    if (post)
        recipient.postMessage(new GestureMappingComponentMessage());
}

std::vector<HighlightChange> GestureHighlights::takeChanges()
{
    std::vector<HighlightChange> changes;
    const juce::ScopedLock sl(highlightLock);
    changes.reserve(pendingOrder.size());
    for (const int index : pendingOrder)
    {
        const auto i = size_t(index);
        changes.push_back({pendingKinds[i], byIndex[i]});
        pendingKinds[i] = noChange;
    }
    pendingOrder.clear();
    wakePosted = false;
    return changes;
}

bool GestureHighlights::expire(std::vector<const HighlightTarget*>& wentOut)
{
    const auto time = now();
    bool waiting = false;
    const juce::ScopedLock sl(highlightLock);
    for (size_t i = 0; i < activeHighlights.size(); ++i)
    {
        auto& litAt = activeHighlights[i];
        if (litAt == notLit || litAt == 0)
            continue;
        const auto& target = *byIndex[i];
        const bool autoRelease = !target.isEmpty() && target.autoRelease;
        // Lit at 1000: at 1400 the difference is 400 and it stays lit; at 1401 it goes out.
        if (time - litAt <= autoReleaseMs)
        {
            waiting = waiting || autoRelease;
            continue;
        }
        // A target that waits for its release stays lit.
        litAt = 0;
        if (autoRelease)
            wentOut.push_back(&target);
    }
    return waiting;
}

juce::int64 GestureHighlights::msUntilNextExpiry() const
{
    const auto time = now();
    juce::int64 soonest = -1;
    const juce::ScopedLock sl(highlightLock);
    for (size_t i = 0; i < activeHighlights.size(); ++i)
    {
        const auto litAt = activeHighlights[i];
        if (litAt == notLit || litAt == 0 || byIndex[i]->isEmpty() || !byIndex[i]->autoRelease)
            continue;
        // expire() lets it go once more than autoReleaseMs have passed.
        const auto due = juce::jmax(juce::int64(0), litAt + autoReleaseMs + 1 - time);
        soonest = soonest < 0 ? due : juce::jmin(soonest, due);
    }
    return soonest;
}

std::vector<const HighlightTarget*> GestureHighlights::forgetAll()
{
    std::vector<const HighlightTarget*> lit;
    const juce::ScopedLock sl(highlightLock);
    for (size_t i = 0; i < activeHighlights.size(); ++i)
    {
        // Empty targets are reset but not returned, as there is nothing to put back to rest.
        if (activeHighlights[i] != notLit && !byIndex[i]->isEmpty())
            lit.push_back(byIndex[i]);
        activeHighlights[i] = notLit;
        pendingKinds[i] = noChange;
    }
    pendingOrder.clear();
    return lit;
}

std::map<GestureCode, juce::int64> GestureHighlights::getActiveHighlights() const
{
    std::map<GestureCode, juce::int64> active;
    const juce::ScopedLock sl(highlightLock);
    for (size_t i = 0; i < activeHighlights.size(); ++i)
        if (activeHighlights[i] != notLit)
            active[codes[i]] = activeHighlights[i];
    return active;
}

} // namespace korvana
