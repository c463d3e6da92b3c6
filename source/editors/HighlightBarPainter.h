#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** Draws a highlight bar of the mapping editor: a label without text whose only
    picture is its background colour, faded by its alpha. JUCE draws a component
    whose alpha lies between 0 and 1 into a cleared layer of its own and then
    blends the layer; for a bar that is one rectangle blended at the bar's alpha,
    which this draws at once (and nothing at alpha 0). The bar keeps its alpha,
    bounds and repaints as before; installed with setCachedComponentImage, which
    hands the painter to the bar. Keeps no picture, so it costs no memory.

    A bar may stand on a ground of one colour (the editor's translucent panel
    fill): then the ground's owner leaves the ground out beneath the bar while it is
    lit (see isDrawingGround), and the bar draws both in one blend. */
class HighlightBarPainter : public juce::CachedComponentImage
{
public:
    /** @param ground the colour the bar stands on, drawn with it while it is lit;
                      transparent for none. */
    explicit HighlightBarPainter(juce::Label& bar, juce::Colour ground = {});

    /** Whether the bar draws its ground itself now (while it is lit): its owner must
        then leave the ground out beneath it. */
    bool isDrawingGround() const noexcept;

    /** The colour the bar draws at its present alpha: the bar's colour over its
        ground while lit, nothing at all while not. */
    juce::Colour getColour() const;

    void paint(juce::Graphics& g) override;
    /** A bar keeps no picture: the window repaints it as any component. */
    bool invalidateAll() override { return true; }
    bool invalidate(const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

private:
    juce::Label& bar;
    const juce::Colour ground;

    JUCE_DECLARE_NON_COPYABLE(HighlightBarPainter)
};

} // namespace korvana
