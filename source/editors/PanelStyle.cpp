/*
 * Gives the settings panels a shared look through helper functions, each of which dresses one
 * control. Every helper translates the control's text, sets its colours and behaviour, optionally
 * attaches a listener, and finally adds the control to its parent as visible. Callers keep
 * ownership of the controls and must keep them alive as long as the parent.
 */
#include "editors/PanelStyle.h"

namespace korvana
{

void PanelStyle::group(juce::Component& parent, juce::GroupComponent& group,
                       const juce::String& text)
{
    group.setText(juce::translate(text));
    group.setColour(juce::GroupComponent::outlineColourId, juce::Colour(0xff666666));
    group.setColour(juce::GroupComponent::textColourId, juce::Colours::white);
    // The group only draws a frame; letting clicks pass means the controls laid out over it
    // receive them.
    group.setInterceptsMouseClicks(false, false);
    parent.addAndMakeVisible(group);
}

void PanelStyle::label(juce::Component& parent, juce::Label& label, const juce::String& text)
{
    label.setText(juce::translate(text), juce::dontSendNotification);
    // Every label uses the same 15-point plain font, so the panel rows line up.
    label.setFont(juce::Font(15.0f, juce::Font::plain));
    label.setJustificationType(juce::Justification::centredLeft);
    label.setEditable(false, false, false);
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    // Long text may be squeezed down to 70% of its width before it is cut short.
    label.setMinimumHorizontalScale(0.7f);
    label.setInterceptsMouseClicks(false, false);
    parent.addAndMakeVisible(label);
}

void PanelStyle::toggle(juce::Component& parent, juce::ToggleButton& toggle,
                        const juce::String& text, juce::Button::Listener* listener, int radioGroup)
{
    toggle.setButtonText(juce::translate(text));
    toggle.setColour(juce::ToggleButton::textColourId, juce::Colours::white);
    // A radio group of 0 means no group; joining one does not notify, so no click is reported
    // while the panel is being built.
    if (radioGroup != 0)
        toggle.setRadioGroupId(radioGroup, juce::dontSendNotification);
    // A null listener leaves the toggle silent, so its state is only read when the panel asks for
    // it.
    if (listener != nullptr)
        toggle.addListener(listener);
    parent.addAndMakeVisible(toggle);
}

void PanelStyle::barSlider(juce::Component& parent, juce::Slider& slider, double minimum,
                           double maximum, double step, double doubleClickValue,
                           juce::Slider::Listener* listener)
{
    slider.setSliderStyle(juce::Slider::LinearBar);
    // The text box is read-only (true) and fixed at 80 x 20 on the left, so values are changed by
    // dragging the bar or double-clicking it.
    slider.setTextBoxStyle(juce::Slider::TextBoxLeft, true, 80, 20);
    slider.setRange(minimum, maximum, step);
    // Double-clicking returns the slider to doubleClickValue, the value used as the control's
    // default.
    slider.setDoubleClickReturnValue(true, doubleClickValue);
    // Listeners hear one change per drag, on release, instead of one for each intermediate value.
    slider.setChangeNotificationOnlyOnRelease(true);
    slider.setColour(juce::Slider::backgroundColourId, juce::Colour(0xff202020));
    slider.setColour(juce::Slider::thumbColourId, juce::Colour(0xff666666));
    slider.setColour(juce::Slider::textBoxTextColourId, juce::Colours::white);
    slider.setColour(juce::Slider::textBoxBackgroundColourId, juce::Colour(0xff666666));
    slider.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xff666666));
    if (listener != nullptr)
        slider.addListener(listener);
    parent.addAndMakeVisible(slider);
}

void PanelStyle::button(juce::Component& parent, juce::TextButton& button, const juce::String& text,
                        juce::Button::Listener* listener)
{
    button.setButtonText(juce::translate(text));
    // Both the off and on colours of the buttons are set here, and the text stays white in either
    // state.
    button.setColour(juce::TextButton::buttonColourId, juce::Colour(0x73000000));
    button.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0x73ffffff));
    button.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    button.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    if (listener != nullptr)
        button.addListener(listener);
    parent.addAndMakeVisible(button);
}

} // namespace korvana
