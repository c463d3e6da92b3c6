#pragma once

#include "editors/HighlightTarget.h"
#include "gestures/GestureCode.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <map>
#include <vector>

namespace korvana
{

/** The bookkeeping behind the editor's live highlights.

    processGesture runs on the "Gesture Handler" thread for every code and value
    of every event. It decides which targets light up or go back to rest and posts
    a GestureMappingComponentMessage for each to the recipient, which animates the
    components on the message thread; it never touches a component. While the
    highlights are switched off or the window is hidden it returns at once.

    The table of targets is filled before the first event and never changes
    afterwards, so the dispatch thread reads it without a lock; the codes that are
    lit (activeHighlights) are kept under highlightLock, which is held only while
    that table is read or changed (never while posting). */
class GestureHighlights
{
public:
    /** Milliseconds on a clock that only moves forward. */
    using Clock = std::function<juce::int64()>;

    /** How long an auto-release target stays lit after its last event. */
    static constexpr juce::int64 autoReleaseMs = 400;

    /** @param clock steady milliseconds; the high-resolution counter when empty. */
    explicit GestureHighlights(juce::MessageListener& recipient, Clock clock = {});

    /** Construction only, before any event arrives. */
    void addTarget(GestureCode code, const HighlightTarget& target);

    /** The code's target, or the shared empty one. */
    const HighlightTarget& getTarget(GestureCode code) const noexcept;
    const std::map<GestureCode, HighlightTarget>& getTargets() const noexcept { return targets; }

    /** The highlight switch (the "Show Gesture Highlights" command). */
    void setEnabled(bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }
    bool isEnabled() const noexcept { return enabled.load(); }

    /** Whether the window that shows the highlights is on screen. */
    void setWindowShowing(bool showing) noexcept { windowShowing = showing; }
    bool isWindowShowing() const noexcept { return windowShowing.load(); }

    /** True while highlights are switched on and can be seen. */
    bool isLive() const noexcept { return enabled.load() && windowShowing.load(); }

    /** Dispatch thread. A value other than 0 (NaN included) lights the code's
        target: an auto-release target restarts its time on every such event, any
        other target lights once and waits for a value of 0. */
    void processGesture(GestureCode code, float value);

    /** The editor's timer: every auto-release highlight whose last event lies
        more than autoReleaseMs in the past goes back to rest. Returns whether one
        is still waiting to go out. */
    bool expire();

    /** Forgets every lit code (when highlights are switched off or the window is
        hidden); returns the targets that were lit, so the caller can put them back
        to rest. */
    std::vector<const HighlightTarget*> forgetAll();

    /** A copy of the lit codes and the time each was last lit (0 once its
        auto-release time has passed). For tests. */
    std::map<GestureCode, juce::int64> getActiveHighlights() const;

private:
    juce::int64 now() const;
    void post(int kind, const HighlightTarget& target);

    juce::MessageListener& recipient;
    Clock clock;
    std::map<GestureCode, HighlightTarget> targets;

    std::atomic<bool> enabled{true};
    std::atomic<bool> windowShowing{true};

    mutable juce::CriticalSection highlightLock;
    std::map<GestureCode, juce::int64> activeHighlights;

    JUCE_DECLARE_NON_COPYABLE(GestureHighlights)
};

} // namespace korvana
