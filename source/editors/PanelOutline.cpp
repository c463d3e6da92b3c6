#include "editors/PanelOutline.h"

namespace korvana
{

namespace
{
/** Room kept between the outline's line and the area where it is left out. */
constexpr int sideMargin = 8;
constexpr int topMargin = 24;
} // namespace

juce::Rectangle<int> PanelOutline::getInsideArea() const noexcept
{
    return getLocalBounds()
        .withTrimmedTop(topMargin)
        .withTrimmedLeft(sideMargin)
        .withTrimmedRight(sideMargin)
        .withTrimmedBottom(sideMargin);
}

void PanelOutline::paint(juce::Graphics& g)
{
    // The area being drawn may be several rectangles (bars fading in both panels):
    // what counts is whether any of them reaches the rim where the outline lies.
    const auto bounds = getLocalBounds(), inside = getInsideArea();
    const juce::Rectangle<int> rim[] = {
        bounds.withBottom(inside.getY()),
        bounds.withTop(inside.getBottom()),
        bounds.withRight(inside.getX()).withTop(inside.getY()).withBottom(inside.getBottom()),
        bounds.withLeft(inside.getRight()).withTop(inside.getY()).withBottom(inside.getBottom()),
    };
    for (const auto& strip : rim)
        if (g.clipRegionIntersects(strip))
            return juce::GroupComponent::paint(g);
}

} // namespace korvana
