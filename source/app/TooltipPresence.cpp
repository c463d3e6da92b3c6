/*
 * Keeps a list of watched top-level components, creating the TooltipWindow as soon as any is on
 * the desktop and visible and destroying it asynchronously once none is. Each listener callback
 * funnels into update(). A watched window being deleted is dropped from the list before update()
 * runs, so anyWindowShown never reads a deleted component.
 */
#include "app/TooltipPresence.h"

#include <algorithm>

namespace korvana
{

TooltipPresence::TooltipPresence(int delay)
    : delayMs(delay)
{
}

TooltipPresence::~TooltipPresence()
{
    // Cancelled first so that no pending removal runs after this object is gone.
    cancelPendingUpdate();
    for (auto* window : windows)
        window->removeComponentListener(this);
    tooltipWindow.reset();
}

void TooltipPresence::watch(juce::Component& window)
{
    // A window already in the list is ignored, so the listener is added only once.
    if (std::find(windows.begin(), windows.end(), &window) != windows.end())
        return;
    windows.push_back(&window);
    window.addComponentListener(this);
    // A window that is already showing gets the tooltip window at once.
    update();
}

juce::TooltipWindow* TooltipPresence::get() const noexcept
{
    return tooltipWindow.get();
}

void TooltipPresence::componentVisibilityChanged(juce::Component&)
{
    update();
}

void TooltipPresence::componentParentHierarchyChanged(juce::Component&)
{
    update();
}

void TooltipPresence::componentBeingDeleted(juce::Component& window)
{
    window.removeComponentListener(this);
    windows.erase(std::remove(windows.begin(), windows.end(), &window), windows.end());
    update();
}

bool TooltipPresence::anyWindowShown() const
{
    return std::any_of(windows.begin(), windows.end(),
                       [](const juce::Component* window)
                       { return window->isOnDesktop() && window->isVisible(); });
}

void TooltipPresence::update()
{
    if (anyWindowShown())
    {
        // A removal still pending from a hide is cancelled when a window shows again, so the
        // tooltip window survives a quick hide-and-show.
        cancelPendingUpdate();
        if (tooltipWindow == nullptr)
            tooltipWindow = std::make_unique<juce::TooltipWindow>(nullptr, delayMs);
    }
    else if (tooltipWindow != nullptr)
    {
        // Not inside the event that hid the window: the tooltip window may be one of
        // its listeners.
        triggerAsyncUpdate();
    }
}

void TooltipPresence::handleAsyncUpdate()
{
    // Checked again, since a window may have shown between the trigger and now.
    if (!anyWindowShown())
        tooltipWindow.reset();
}

} // namespace korvana
