#pragma once

// Driving a panel's controls in-process, as a click or a drag would.

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

namespace korvana::test
{

/** The panel's child with the component ID; the test ends in failure without one of
    that type. */
template <typename ComponentType>
ComponentType& child(juce::Component& parent, const juce::String& id)
{
    auto* found = dynamic_cast<ComponentType*>(parent.findChildWithID(id));
    if (found == nullptr)
        throw std::runtime_error(("no control " + id).toStdString());
    return *found;
}

/** Lets posted messages (clicks, asynchronous notifications) arrive. */
inline void deliverMessages(int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

/** A mouse click on the button: it toggles as it would, then its listeners hear of it. */
inline void click(juce::Button& button)
{
    button.triggerClick();
    deliverMessages();
}

/** The slider let go at a new value. */
inline void release(juce::Slider& slider, double value)
{
    slider.setValue(value, juce::sendNotificationSync);
}

} // namespace korvana::test
