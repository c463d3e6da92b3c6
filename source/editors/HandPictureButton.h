#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** The picture of one hand in the mapping editor: an image button without over or
    down pictures and without a click action, whose large picture is drawn reduced
    to the button with its proportions kept. The reduced copy is made by averaging
    (see EditorArtwork::reduce) for the screen's pixel size, so the outline stays
    smooth at any display scale. The editor lights it while the hand is seen. */
class HandPictureButton : public juce::ImageButton
{
public:
    explicit HandPictureButton(const juce::Image& picture);

    /** Where the picture lies inside the button. */
    juce::Rectangle<float> getPictureArea() const;

protected:
    void paintButton(juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    juce::Image reduced;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HandPictureButton)
};

} // namespace korvana
