#pragma once

#include "gestures/GestureCode.h"

namespace korvana
{

/** The notification window options the executor stores for the HUD. */
struct HudOptions
{
    bool compact = false;
    float transparency = 1.0f;
    int position = 0;
};

/** The slot a code is shown in (0 left gesture, 1 left mode, 2 right gesture, 3 right
    mode): left means hand 1, anything else counts as the right hand; tracking-state
    codes go to the mode slots. */
inline int notificationSlotFor(GestureCode code) noexcept
{
    const bool left = gestureHand(code) == GestureHand::left;
    const bool mode = gestureCategory(code) == GestureCategory::tracking;
    return (left ? 0 : 2) + (mode ? 1 : 0);
}

constexpr int notificationSlotCount = 4;

/** The notification windows (four slots: a gesture and a mode slot per hand).
    The executor decides when a window is requested and calls these with its own
    lock held, so an implementation needs no lock of its own. */
class NotificationDisplay
{
public:
    virtual ~NotificationDisplay() = default;

    /** Message thread: open a window for the code in its slot. Returns true when a
        window was opened (false when the slot already shows the code, or the code
        is a stabilisation phase). */
    virtual bool showNotification(GestureCode code, const HudOptions& options) = 0;

    /** Gesture thread: whether the code's slot shows the code already, so that a
        request for it would change nothing (an ongoing movement asks on every
        frame). */
    virtual bool isShowing(GestureCode) const { return false; }

    /** Gesture thread: every slot that last showed the code forgets it. */
    virtual void releaseNotification(GestureCode code) = 0;

    /** Message thread: destroy both mode windows at once. */
    virtual void hideModeNotifications() = 0;

    /** Message thread: fade or remove windows whose time is up. Returns the period
        in milliseconds the executor's timer should run with next, or 0 to leave
        the timer as it is. */
    virtual int expireNotifications() = 0;

    /** Message thread: destroy every window at once. */
    virtual void closeAllNotifications() = 0;
};

} // namespace korvana
