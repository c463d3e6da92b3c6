#include "editors/HighlightBarPainter.h"

namespace korvana
{

HighlightBarPainter::HighlightBarPainter(juce::Label& bar_)
    : bar(bar_)
{
    // The painter draws the background only.
    jassert(bar.getText().isEmpty());
}

void HighlightBarPainter::paint(juce::Graphics& g)
{
    const auto colour =
        bar.findColour(juce::Label::backgroundColourId).withMultipliedAlpha(bar.getAlpha());
    if (colour.isTransparent())
        return;
    g.setColour(colour);
    g.fillRect(bar.getLocalBounds());
}

} // namespace korvana
