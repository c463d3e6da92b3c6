/*
 * A rotary knob with its text box on the left that handles modifier key changes itself and then
 * forwards them to its parent, if it has one.
 */
#include "editors/SettingSlider.h"

namespace korvana
{

SettingSlider::SettingSlider()
    : juce::Slider(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxLeft)
{
}

void SettingSlider::modifierKeysChanged(const juce::ModifierKeys& modifiers)
{
    juce::Slider::modifierKeysChanged(modifiers);
    if (auto* parent = getParentComponent())
        parent->modifierKeysChanged(modifiers);
}

} // namespace korvana
