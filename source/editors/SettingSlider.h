#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** A settings knob of the mapping editor. JUCE tells modifier key changes to
   the component under the mouse, and a slider keeps them to itself; this one
   passes them on to its parent (the picture easter egg). */
class SettingSlider : public juce::Slider
{
public:
    SettingSlider();

    void modifierKeysChanged(const juce::ModifierKeys& modifiers) override;
};

} // namespace korvana
