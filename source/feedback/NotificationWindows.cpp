#include "feedback/NotificationWindows.h"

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
    const bool left = gestureHand(code) == GestureHand::left;
    const bool mode = gestureCategory(code) == GestureCategory::tracking;
    if (left)
        return mode ? leftMode : leftGesture;
    return mode ? rightMode : rightGesture;
}

juce::int64 NotificationWindows::now() const
{
    // Lifetimes are a second or so: a wall clock set back would keep a window up
    // for as long as it was set back, so the default clock never goes back.
    if (clock)
        return clock();
    return static_cast<juce::int64>(juce::Time::getMillisecondCounterHiRes());
}

bool NotificationWindows::showNotification(GestureCode code, const HudOptions& options)
{
    const Slot index = slotFor(code);
    auto& slot = slots[static_cast<size_t>(index)];

    if (code == slot.lastCode)
        return false;

    // Stabilisation phases are not announced.
    const int mode = gestureMode(code);
    if (isModeSlot(index) &&
        (mode == GestureMode::TriggerStabilization || mode == GestureMode::SteeringStabilization))
        return false;

    destroyWindow(slot);

    slot.lastCode = code;
    slot.window =
        std::make_unique<NotificationComponent>(code, options.compact, options.transparency);
    slot.expiry = now() + (isModeSlot(index) ? modeLifetimeMs : gestureLifetimeMs);

    auto& window = *slot.window;
    window.setTopLeftPosition(notificationWindowPosition(
        options.position, mainUserArea(), {window.getWidth(), window.getHeight()},
        gestureHand(code) == GestureHand::left, isModeSlot(index)));
    window.setAlwaysOnTop(true);
    window.addToDesktop(windowStyle, nullptr);

    if (auto* peer = window.getPeer(); peer != nullptr && lift)
        lift(peer->getNativeHandle());

    window.setVisible(true);
    return true;
}

bool NotificationWindows::isShowing(GestureCode code) const
{
    return slots[static_cast<size_t>(slotFor(code))].lastCode == code;
}

void NotificationWindows::releaseNotification(GestureCode code)
{
    for (auto& slot : slots)
        if (slot.lastCode == code)
            slot.lastCode = 0;
}

void NotificationWindows::hideModeNotifications()
{
    destroyWindow(slots[leftMode]);
    destroyWindow(slots[rightMode]);
}

int NotificationWindows::expireNotifications()
{
    const auto time = now();
    constexpr juce::int64 nothingPending = std::numeric_limits<int>::max();
    juce::int64 wait = nothingPending;
    int period = 0;

    for (auto& slot : slots)
    {
        if (slot.expiry > time)
            wait = juce::jmin(wait, slot.expiry - time);
        else if (fadeOrRemove(slot))
            period = fadeTimerMs;
    }

    if (wait != nothingPending)
        period = static_cast<int>(wait);
    return period;
}

void NotificationWindows::closeAllNotifications()
{
    for (auto& slot : slots)
        destroyWindow(slot);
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
    juce::Desktop::getInstance().getAnimator().cancelAnimation(slot.window.get(), false);
    slot.window.reset();
}

bool NotificationWindows::fadeOrRemove(WindowSlot& slot)
{
    if (slot.window == nullptr)
        return false;

    auto& window = *slot.window;
    auto& animator = juce::Desktop::getInstance().getAnimator();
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
