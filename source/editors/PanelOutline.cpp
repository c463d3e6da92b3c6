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
    if (getInsideArea().contains(g.getClipBounds()))
        return;
    juce::GroupComponent::paint(g);
}

} // namespace korvana
