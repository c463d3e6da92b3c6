/*
 * Draws a text-less label as one filled rectangle in its background colour scaled by its alpha.
 * While the bar is lit and has a ground, getColour merges the bar and the ground into one colour,
 * and paint fills the bar's bounds with that colour.
 */
#include "editors/HighlightBarPainter.h"

namespace korvana
{

HighlightBarPainter::HighlightBarPainter(juce::Label& bar_, juce::Colour ground_)
    : bar(bar_)
    , ground(ground_)
{
    // The painter draws the background only.
    jassert(bar.getText().isEmpty());
}

bool HighlightBarPainter::isDrawingGround() const noexcept
{
    // At alpha 0 the bar draws nothing, so the owner draws the ground beneath it again.
    return !ground.isTransparent() && bar.getAlpha() > 0.0f;
}

juce::Colour HighlightBarPainter::getColour() const
{
    const auto colour =
        bar.findColour(juce::Label::backgroundColourId).withMultipliedAlpha(bar.getAlpha());
    if (!isDrawingGround())
        return colour;

    // The bar blended over its ground, as one colour: what two blends one after the
    // other would leave.
    const float top = colour.getFloatAlpha(), beneath = ground.getFloatAlpha();
    // Combined coverage of the two layers. For example, top 0.5 over beneath 0.4 gives 1 - 0.5 *
    // 0.6 = 0.7. It is above 0 whenever the ground is not transparent.
    const float alpha = 1.0f - (1.0f - top) * (1.0f - beneath);
    // Adds the two contributions and divides by the combined alpha. For example, c 1 and g 0 at
    // the alphas above give 0.5 / 0.7 ≈ 0.71.
    const auto mix = [&](float c, float g)
    { return (c * top + g * beneath * (1.0f - top)) / alpha; };
    return juce::Colour::fromFloatRGBA(mix(colour.getFloatRed(), ground.getFloatRed()),
                                       mix(colour.getFloatGreen(), ground.getFloatGreen()),
                                       mix(colour.getFloatBlue(), ground.getFloatBlue()), alpha);
}

void HighlightBarPainter::paint(juce::Graphics& g)
{
    const auto colour = getColour();
    if (colour.isTransparent())
        return;
    g.setColour(colour);
    g.fillRect(bar.getLocalBounds());
}

} // namespace korvana
