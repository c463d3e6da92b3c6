/*
 * Keeps a list of watched windows, is told through the component listener callbacks when one is
 * shown, hidden or deleted, and calls onChange only when "any visible" flips. lastReported starts
 * at -1, so the first update() always reports.
 */
#include "app/WindowPresence.h"

#include <algorithm>

namespace korvana
{

WindowPresence::WindowPresence(std::function<void(bool)> onChange_)
    : onChange(std::move(onChange_))
{
}

WindowPresence::~WindowPresence()
{
    for (auto* window : windows)
        window->removeComponentListener(this);
}

void WindowPresence::watch(juce::Component& window)
{
    // Watching the same window twice is ignored, so its listener is never added twice.
    if (std::find(windows.begin(), windows.end(), &window) != windows.end())
        return;
    windows.push_back(&window);
    window.addComponentListener(this);
    update();
}

bool WindowPresence::isAnyShowing() const
{
    return std::any_of(windows.begin(), windows.end(),
                       [](const juce::Component* window) { return window->isVisible(); });
}

void WindowPresence::componentVisibilityChanged(juce::Component&)
{
    update();
}

void WindowPresence::componentBeingDeleted(juce::Component& component)
{
    component.removeComponentListener(this);
    // The pointer is dropped before update(), so isAnyShowing() never reads the component being
    // deleted.
    windows.erase(std::remove(windows.begin(), windows.end(), &component), windows.end());
    update();
}

void WindowPresence::update()
{
    const int showing = isAnyShowing() ? 1 : 0;
    if (showing == lastReported)
        return;
    lastReported = showing;
    if (onChange)
        onChange(showing == 1);
}

} // namespace korvana
