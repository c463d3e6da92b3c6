#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** The profile's title above the mapping editor. It spans the editor's width,
   but a single click edits it only on the title's own text (a double click
   anywhere on it, and Return or F2 while it has the keyboard focus, do too), so
   a click beside the title does not start editing. */
class TitleLabel : public juce::Label
{
public:
    TitleLabel();

    /** The part of the label that the title's text covers. */
    juce::Rectangle<int> getTextArea() const;

    /** Draws the title into its parent's graphics, in the label's place: white
        letters with a dark outline, whatever lies behind them (the outline
       reaches a little past the label). Nothing while the title is being edited.
     */
    void paintInParent(juce::Graphics& g);

    void mouseUp(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;

protected:
    void paint(juce::Graphics& g) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;

private:
    /** The title's letters as a path, and the text and area it was made for: rows
        light up many times a second, and the title is only laid out again when it
        changes. */
    juce::Path titlePath;
    juce::String titlePathText;
    juce::Rectangle<float> titlePathArea;
};

} // namespace korvana
