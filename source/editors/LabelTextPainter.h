#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** Draws a label of the mapping editor whose only picture is its text in one
    colour (no background, no outline): the row and header labels in front of the
    highlight bars. Each step of a fading bar draws the label in front of it again,
    and laying out and drawing the glyphs each time costs more than the rest of
    the row. The painter keeps the text's coverage as a one-channel picture, made
    when the label is first drawn and again after the label itself repaints (its
    text, colours or size changed), and fills the text colour through it. About a
    quarter of what a full-colour picture of the label would keep. Installed with
    setCachedComponentImage, which hands the painter to the label. */
class LabelTextPainter : public juce::CachedComponentImage
{
public:
    explicit LabelTextPainter(juce::Label& label);

    void paint(juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>&) override { return invalidateAll(); }
    void releaseResources() override { coverage = {}; }

    /** Whether the coverage is kept now (for the tests). */
    bool hasCoverage() const noexcept { return coverage.isValid(); }

private:
    juce::Label& label;
    juce::Image coverage;

    JUCE_DECLARE_NON_COPYABLE(LabelTextPainter)
};

} // namespace korvana
