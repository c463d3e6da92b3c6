#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

class ActionSelectionCallback;

/** A panel that captures key presses for its callback through an
    ActionKeyPressDetector (ActionSelectionComponent, the hotkey panel). */
class ActionSelector
{
public:
    virtual ~ActionSelector() = default;

    /** Whether the component is the panel's key capture button. */
    virtual bool isKeyPressTarget(juce::Component* component) = 0;
    virtual ActionSelectionCallback* getCallback() = 0;
    /** Back to the neutral state after a capture: modifiers none, toggles off, the
        capture button's text and colour restored. */
    virtual void resetSelection() = 0;
    /** The modifiers chosen with the panel's toggles. */
    virtual juce::ModifierKeys getModifiers() = 0;
    /** The text of the panel's description field, or empty when it has none. */
    virtual juce::String getDescription() = 0;
};

} // namespace korvana
