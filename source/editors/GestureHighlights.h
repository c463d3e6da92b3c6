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
    of every event. It decides which targets light up or go back to rest and leaves
    each decision as a HighlightChange for the message thread, which takes them
    (takeChanges) and animates the components; it never touches a component. The
    first change after the editor took the last ones posts a
    GestureMappingComponentMessage to the recipient; later ones ride along, so a
    frame pays for at most one post however many rows it lights. While the
    highlights are switched off or the window is hidden it returns at once.

    The table of targets is filled before the first event and never changes
    afterwards, so the dispatch thread reads it without a lock (a sorted array of
    codes, searched without touching the heap). What is lit (activeHighlights, one
    time per target) and the waiting changes are kept under highlightLock, which is
    held only while they are read or changed, never while posting. Nothing on the
    dispatch thread allocates. */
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

    /** Message thread: the changes decided since the last call, in the order they
        were first made; a target changed twice in between appears once, with its
        last change. */
    std::vector<HighlightChange> takeChanges();

    /** The editor's timer: every auto-release highlight whose last event lies
        more than autoReleaseMs in the past goes back to rest; they are added to
        wentOut. Returns whether one is still waiting to go out. */
    bool expire(std::vector<const HighlightTarget*>& wentOut);

    /** Milliseconds until the next auto-release highlight is due to go out (0 when
        one is overdue), or -1 when none is waiting: how long the editor's timer may
        sleep. */
    juce::int64 msUntilNextExpiry() const;

    /** Forgets every lit code and every waiting change (when highlights are
        switched off or the window is hidden); returns the targets that were lit, so
        the caller can put them back to rest. */
    std::vector<const HighlightTarget*> forgetAll();

    /** A copy of the lit codes and the time each was last lit (0 once its
        auto-release time has passed). For tests. */
    std::map<GestureCode, juce::int64> getActiveHighlights() const;

private:
    /** Marks a target that is not lit in activeHighlights, and a target without a
        waiting change in pendingKinds. */
    static constexpr juce::int64 notLit = -1;
    static constexpr int noChange = -1;

    juce::int64 now() const;
    int indexOf(GestureCode code) const noexcept;

    juce::MessageListener& recipient;
    Clock clock;
    std::map<GestureCode, HighlightTarget> targets;
    // The same targets by position, for the dispatch thread's lookups.
    std::vector<GestureCode> codes;
    std::vector<const HighlightTarget*> byIndex;

    std::atomic<bool> enabled{true};
    std::atomic<bool> windowShowing{true};

    mutable juce::CriticalSection highlightLock;
    /** Per target (same positions as codes): when it was last lit, 0 once its
        auto-release time has passed, notLit when it is not lit. */
    std::vector<juce::int64> activeHighlights;
    /** Per target: the kind of its waiting change, or noChange. */
    std::vector<int> pendingKinds;
    /** The targets with a waiting change, in order; never longer than the table. */
    std::vector<int> pendingOrder;
    /** A message is on its way and has not been handled yet. */
    bool wakePosted = false;

    JUCE_DECLARE_NON_COPYABLE(GestureHighlights)
};

} // namespace korvana
