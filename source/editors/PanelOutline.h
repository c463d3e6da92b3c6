#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** The outline round one hand's panel of the mapping editor. Drawing a group's
    outline strokes the whole outline again, however little of the panel is being
    drawn; a highlight fading inside the panel touches none of it, so the outline
    is drawn only when the area being drawn comes near its edge. */
class PanelOutline : public juce::GroupComponent
{
public:
    PanelOutline() = default;

    /** Where the look and feel's outline never reaches: a 2-pixel line 3 pixels
        inside the sides and the bottom, and at the height of the text at the top
        (with a margin for its smoothed edges). */
    juce::Rectangle<int> getInsideArea() const noexcept;

    void paint(juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE(PanelOutline)
};

} // namespace korvana
