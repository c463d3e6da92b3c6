#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** The common dress of the preferences and document settings panels: grey group
    outlines with white titles, plain white labels and toggles, read-only bar sliders
    and dark translucent buttons. Each call also sets the control's (translated) text
    and makes it visible in its parent. */
struct PanelStyle
{
    static constexpr juce::uint32 background = 0xff111111;

    static void group(juce::Component& parent, juce::GroupComponent& group,
                      const juce::String& text);
    static void label(juce::Component& parent, juce::Label& label, const juce::String& text);
    static void toggle(juce::Component& parent, juce::ToggleButton& toggle,
                       const juce::String& text, juce::Button::Listener* listener,
                       int radioGroup = 0);
    /** A bar with the value written in it, notifying only when the mouse is released. */
    static void barSlider(juce::Component& parent, juce::Slider& slider, double minimum,
                          double maximum, double step, double doubleClickValue,
                          juce::Slider::Listener* listener);
    static void button(juce::Component& parent, juce::TextButton& button, const juce::String& text,
                       juce::Button::Listener* listener);
};

} // namespace korvana
