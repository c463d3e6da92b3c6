#pragma once

// Helpers for tests that show JUCE components in-process on the test display.

#include "KorvanaProcess.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvana::test
{

/** Runs the message loop until the condition holds; false when the time is up. */
inline bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
    return true;
}

/** Runs the message loop for a while. */
inline void pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

/** The X window of a component's native window (0 without one). */
inline unsigned long nativeWindowOf(juce::Component& component)
{
    if (auto* peer = component.getPeer())
        return (unsigned long)(juce::pointer_sized_uint)peer->getNativeHandle();
    return 0;
}

/** A showing component of type T among the desktop's windows and their children
    that the predicate accepts (any when it has none), or null. */
template <typename T>
T* findShowing(const std::function<bool(T&)>& accept = {})
{
    std::function<T*(juce::Component&)> search = [&](juce::Component& component) -> T*
    {
        if (auto* found = dynamic_cast<T*>(&component))
            if (component.isShowing() && (!accept || accept(*found)))
                return found;
        for (auto* child : component.getChildren())
            if (auto* found = search(*child))
                return found;
        return nullptr;
    };
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* found = search(*desktop.getComponent(i)))
            return found;
    return nullptr;
}

/** Moves the pointer to the screen point (xdotool's --sync would wait for a motion
    that never comes when the pointer is there already). */
inline void moveMouseTo(juce::Point<int> point)
{
    xdotool({"mousemove", juce::String(point.x), juce::String(point.y)});
    pumpUntil([&] { return juce::Desktop::getMousePosition() == point; }, 1000);
}

/** Clicks the left button at the screen point. */
inline void clickAt(juce::Point<int> point)
{
    moveMouseTo(point);
    xdotool({"click", "1"});
}

} // namespace korvana::test
