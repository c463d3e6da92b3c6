#include "editors/LabelTextPainter.h"

namespace korvana
{

LabelTextPainter::LabelTextPainter(juce::Label& label_)
    : label(label_)
{
}

bool LabelTextPainter::invalidateAll()
{
    coverage = {};
    return true; // the window repaints the label's area as usual
}

void LabelTextPainter::paint(juce::Graphics& g)
{
    if (label.getAlpha() <= 0.0f)
        return; // as JUCE draws a component faded out: not at all
    // Only a label drawn in its text colour alone can be drawn through its
    // coverage; anything else is drawn as JUCE would.
    const bool textOnly = label.findColour(juce::Label::backgroundColourId).isTransparent() &&
                          label.findColour(juce::Label::outlineColourId).isTransparent() &&
                          !label.isBeingEdited();
    if (!textOnly || g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
    {
        coverage = {};
        label.paintEntireComponent(g, false);
        return;
    }

    if (!coverage.isValid() && !label.getLocalBounds().isEmpty())
    {
        coverage =
            juce::Image(juce::Image::SingleChannel, label.getWidth(), label.getHeight(), true);
        juce::Graphics cg(coverage);
        label.paintEntireComponent(cg, true);
    }
    if (!coverage.isValid())
        return;
    // The coverage holds the text colour's own alpha already.
    g.setColour(label.findColour(juce::Label::textColourId).withAlpha(label.getAlpha()));
    g.drawImageAt(coverage, 0, 0, true);
}

} // namespace korvana
