/*
 * Manages the four notification slots behind the NotificationDisplay interface. showNotification
 * picks a slot from the code's hand and kind, reuses or makes a window, places it and puts it on
 * the desktop. expireNotifications starts fades for slots past their expiry, removes windows that
 * have faded, and returns how many milliseconds until it wants to run again. releaseNotification
 * clears a slot's last code so that code may be shown again, and hideModeNotifications parks mode
 * windows for reuse. All times come from now(), which uses an injected clock when one is given.
 */
#include "feedback/NotificationWindows.h"

#include "actions/platform/WindowSystemFlush.h"
#include "feedback/NotificationPlacement.h"

#include <limits>

namespace korvana
{

namespace
{
// A desktop window that is temporary, lets clicks through and takes no keys.
constexpr int windowStyle = juce::ComponentPeer::windowIsTemporary |
                            juce::ComponentPeer::windowIgnoresMouseClicks |
                            juce::ComponentPeer::windowIgnoresKeyPresses;

// Uses the first display in JUCE's list. When no display is known it returns an empty rectangle,
// which places windows relative to (0, 0).
juce::Rectangle<int> mainUserArea()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    return displays.isEmpty() ? juce::Rectangle<int>() : displays.getReference(0).userArea;
}
} // namespace

NotificationWindows::NotificationWindows(WindowLifter liftWindow,
                                         std::function<juce::int64()> clockToUse)
    : lift(std::move(liftWindow))
    , clock(std::move(clockToUse))
{
}

NotificationWindows::~NotificationWindows()
{
    closeAllNotifications();
}

NotificationWindows::Slot NotificationWindows::slotFor(GestureCode code) noexcept
{
    // The value from notificationSlotFor is taken directly as a Slot, so its numbering must match
    // leftGesture..rightMode.
    return static_cast<Slot>(notificationSlotFor(code));
}

juce::int64 NotificationWindows::now() const
{
    // Lifetimes are a second or so: a wall clock set back would keep a window up
    // for as long as it was set back, so the default clock never goes back.
    if (clock)
        return clock();
    // The high-resolution counter is a double; the cast drops the fraction of a millisecond.
    return static_cast<juce::int64>(juce::Time::getMillisecondCounterHiRes());
}

bool NotificationWindows::showNotification(GestureCode code, const HudOptions& options)
{
    const Slot index = slotFor(code);
    auto& slot = slots[static_cast<size_t>(index)];

    // A repeat of the slot's last code is refused until releaseNotification resets lastCode, even
    // after its window has faded away.
    if (code == slot.lastCode)
        return false;

    // Stabilisation phases are not announced.
    const int mode = gestureMode(code);
    if (isModeSlot(index) &&
        (mode == GestureMode::TriggerStabilization || mode == GestureMode::SteeringStabilization))
        return false;

    const auto time = now();
    slot.lastCode = code;
    // Each new code restarts the expiry; for example, a mode code at t = 5000 expires at 6500.
    slot.expiry = time + (isModeSlot(index) ? modeLifetimeMs : gestureLifetimeMs);

    auto window = takeReusable(slot, options);
    // wasShowing decides whether the desktop, lift and flush steps below are needed. A reused
    // window that is already visible is only updated and moved.
    const bool wasShowing = window != nullptr && window->isOnDesktop() && window->isVisible();
    if (window != nullptr)
    {
        // Stops any fade under way and restores full opacity, so a fading window comes back fully
        // visible with the new code.
        juce::Desktop::getInstance().getAnimator().cancelAnimation(window.get(), false);
        window->setAlpha(1.0f);
        window->setCode(code);
    }
    else
    {
        // When no window fits, both the current and the parked window are dropped and a new one is
        // made. madeAt is set only here; it opens the display frame during which takeReusable
        // accepts this window whatever its style.
        destroyWindow(slot);
        slot.hidden = nullptr;
        window =
            std::make_unique<NotificationComponent>(code, options.compact, options.transparency);
        window->setAlwaysOnTop(true);
        slot.madeAt = time;
    }
    slot.window = std::move(window);

    auto& shown = *slot.window;
    // The window is placed on every show, using its current size and the main display's user area
    // as they are at that moment.
    shown.setTopLeftPosition(notificationWindowPosition(
        options.position, mainUserArea(), {shown.getWidth(), shown.getHeight()},
        gestureHand(code) == GestureHand::left, isModeSlot(index)));
    if (!wasShowing)
    {
        // A parked window was only hidden and never taken off the desktop, so in practice only new
        // windows are added here.
        if (!shown.isOnDesktop())
            shown.addToDesktop(windowStyle, nullptr);
        // A window that was hidden lost its place above the others with it.
        if (auto* peer = shown.getPeer(); peer != nullptr && lift)
            lift(peer->getNativeHandle());
        shown.setVisible(true);
        flushWindowSystem();
    }
    return true;
}

std::unique_ptr<NotificationComponent> NotificationWindows::takeReusable(WindowSlot& slot,
                                                                         const HudOptions& options)
{
    // Within displayFrameMs of the slot's last new window, any existing window is taken whatever
    // its style. madeAt starts at min()/2 so that this subtraction cannot overflow and the first
    // call is never within a frame.
    const bool withinFrame = now() - slot.madeAt < displayFrameMs;
    auto fits = [&](const std::unique_ptr<NotificationComponent>& window)
    {
        return window != nullptr &&
               (withinFrame || (window->isCompact() == options.compact &&
                                window->getOpacity() ==
                                    NotificationComponent::validOpacity(options.transparency)));
    };
    // The slot's own window is tried before the parked one; whichever one is not taken stays where
    // it is.
    if (fits(slot.window))
        return std::move(slot.window);
    if (fits(slot.hidden))
        return std::move(slot.hidden);
    return nullptr;
}

bool NotificationWindows::isShowing(GestureCode code) const
{
    // True while the slot for this code still holds it as its last code, whether or not its window
    // is still visible.
    return slots[static_cast<size_t>(slotFor(code))].lastCode == code;
}

void NotificationWindows::releaseNotification(GestureCode code)
{
    // Every slot is checked, not just slotFor(code). Resetting lastCode to 0 lets the same code be
    // shown again.
    for (auto& slot : slots)
        if (slot.lastCode == code)
            slot.lastCode = 0;
}

void NotificationWindows::hideModeNotifications()
{
    // Hidden at once, and kept for the next mode window.
    for (const auto index : {leftMode, rightMode})
    {
        auto& slot = slots[static_cast<size_t>(index)];
        if (slot.window == nullptr)
            continue;
        juce::Desktop::getInstance().getAnimator().cancelAnimation(slot.window.get(), false);
        slot.window->setVisible(false);
        // The window stays on the desktop while hidden, so the next mode code can reuse it. If no
        // mode code comes, it is dropped when the slot next expires.
        slot.hidden = std::move(slot.window);
    }
    flushWindowSystem();
}

int NotificationWindows::expireNotifications()
{
    const auto time = now();
    // Uses the int maximum rather than the int64 one, so the cast to int below cannot overflow.
    // When no slot is pending and no fade started, the result is 0.
    constexpr juce::int64 nothingPending = std::numeric_limits<int>::max();
    juce::int64 wait = nothingPending;
    int period = 0;

    for (auto& slot : slots)
    {
        // Unexpired slots set the wait; expiries at now + 300 and now + 900 give 300.
        if (slot.expiry > time)
        {
            wait = juce::jmin(wait, slot.expiry - time);
        }
        else
        {
            slot.hidden = nullptr;
            // Starting a fade asks for a check fadeTimerMs later (600 ms, after the 400 ms fade
            // ends). At that check fadeOrRemove finds alpha at 0 and removes the window.
            if (fadeOrRemove(slot))
                period = fadeTimerMs;
        }
    }

    // A pending expiry replaces the fade period even when it is longer; for example, a fade
    // starting while another slot is due in 900 ms gives 900.
    if (wait != nothingPending)
        period = static_cast<int>(wait);
    return period;
}

void NotificationWindows::closeAllNotifications()
{
    for (auto& slot : slots)
    {
        // Animations are cancelled, and both live and parked windows are deleted; lastCode and
        // expiry are left as they were.
        destroyWindow(slot);
        slot.hidden = nullptr;
    }
}

NotificationComponent* NotificationWindows::getWindow(Slot slot) const noexcept
{
    return slots[static_cast<size_t>(slot)].window.get();
}

GestureCode NotificationWindows::getLastCode(Slot slot) const noexcept
{
    return slots[static_cast<size_t>(slot)].lastCode;
}

void NotificationWindows::destroyWindow(WindowSlot& slot)
{
    if (slot.window == nullptr)
        return;
    // Cancelling first leaves no animation of this component in the shared animator once the
    // window is deleted.
    juce::Desktop::getInstance().getAnimator().cancelAnimation(slot.window.get(), false);
    slot.window.reset();
}

bool NotificationWindows::fadeOrRemove(WindowSlot& slot)
{
    if (slot.window == nullptr)
        return false;

    auto& window = *slot.window;
    auto& animator = juce::Desktop::getInstance().getAnimator();
    // Alpha above zero means the fade has not begun or is still running; a window at 0 has faded
    // out and is removed.
    if (window.getAlpha() > 0.0f)
    {
        // A fade already under way runs to its end: starting it afresh on every
        // tick would keep a window that ticks reach often from ever vanishing.
        if (!animator.isAnimating(&window))
            animator.animateComponent(&window, window.getBounds(), 0.0f, fadeMs, false, 1.0, 1.0);
        return true;
    }

    destroyWindow(slot);
    return false;
}

} // namespace korvana
