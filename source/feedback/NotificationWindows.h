#pragma once

#include "actions/NotificationDisplay.h"
#include "feedback/NotificationComponent.h"
#include "feedback/NotificationIconCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>

namespace korvana
{

/** The notification windows: four slots, a gesture slot and a mode slot for each
    hand, each with at most one window, the code it last showed and when its window
    expires. A window floats above everything (lifted by the platform layer, which
    also lets the mouse through it), lives 1 s (gesture slots) or 1.5 s (mode slots),
    then fades out over 400 ms and is removed at the next tick after that. A
    different code in the same slot takes the window's place at once; the same code
    again is not shown until the slot has been told that the gesture ended.

    A slot keeps its window while only the content changes (another code, the same
    style), and a hidden mode window is kept for the next one: a flood of gestures
    changes what a window shows instead of making and destroying windows. A new
    window is made only when the style changed, and at most one per slot in a
    display frame.

    The executor calls everything under its display lock; windows are created,
    moved and destroyed on the message thread only. */
class NotificationWindows : public NotificationDisplay
{
public:
    enum Slot : int
    {
        leftGesture = 0,
        leftMode = 1,
        rightGesture = 2,
        rightMode = 3
    };

    static constexpr int gestureLifetimeMs = 1000;
    static constexpr int modeLifetimeMs = 1500;
    static constexpr int fadeMs = 400;
    static constexpr int fadeTimerMs = 600;
    /** No slot makes more than one window within this many milliseconds. */
    static constexpr int displayFrameMs = 16;

    /** Lifts a window's native handle (ComponentPeer::getNativeHandle) above every
        other window, on all desktops, and lets the mouse pass through it. */
    using WindowLifter = std::function<void(void* nativeHandle)>;

    /** clock: milliseconds of a clock that never jumps back; a monotonic counter
        when empty. */
    explicit NotificationWindows(WindowLifter liftWindow,
                                 std::function<juce::int64()> clock = nullptr);
    ~NotificationWindows() override;

    // NotificationDisplay
    bool showNotification(GestureCode code, const HudOptions& options) override;
    bool isShowing(GestureCode code) const override;
    void releaseNotification(GestureCode code) override;
    void hideModeNotifications() override;
    int expireNotifications() override;
    void closeAllNotifications() override;

    /** The slot a code is shown in: left means hand 1, anything else counts as the
        right hand; tracking-state codes go to the mode slots. */
    static Slot slotFor(GestureCode code) noexcept;

    /** The window a slot shows (nullptr for none), and the code it last showed. */
    NotificationComponent* getWindow(Slot slot) const noexcept;
    GestureCode getLastCode(Slot slot) const noexcept;

private:
    struct WindowSlot
    {
        std::unique_ptr<NotificationComponent> window;
        std::unique_ptr<NotificationComponent> hidden; // kept for reuse
        GestureCode lastCode = 0;
        juce::int64 expiry = 0;
        juce::int64 madeAt = std::numeric_limits<juce::int64>::min() / 2;
    };

    static bool isModeSlot(Slot slot) noexcept { return slot == leftMode || slot == rightMode; }
    juce::int64 now() const;
    void destroyWindow(WindowSlot& slot);
    /** The window to show the code in: the slot's own, or its hidden one, when
        their style fits or a new one was made within this display frame; null
        when a new window is needed. */
    std::unique_ptr<NotificationComponent> takeReusable(WindowSlot& slot,
                                                        const HudOptions& options);
    /** Starts the fade, or removes a faded window; true when a fade started. */
    bool fadeOrRemove(WindowSlot& slot);

    WindowLifter lift;
    std::function<juce::int64()> clock;
    std::array<WindowSlot, 4> slots;
    // Keeps the pictures drawn between one window and the next.
    juce::SharedResourcePointer<NotificationIconCache> icons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NotificationWindows)
};

} // namespace korvana
