#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** The profile's title above the mapping editor. It spans the editor's width, but
    a single click edits it only on the title's own text (a double click anywhere
    on it, and Return or F2 while it has the keyboard focus, do too), so a click
    beside the title does not start editing. */
class TitleLabel : public juce::Label
{
public:
    TitleLabel();

    /** The part of the label that the title's text covers. */
    juce::Rectangle<int> getTextArea() const;

    void mouseUp(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;

protected:
    void paint(juce::Graphics& g) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
};

} // namespace korvana
