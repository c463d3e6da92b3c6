#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** Korvana's own vector artwork, drawn in code so that every picture's origin is
    this file. */
struct KorvanaArtwork
{
    /** The product mark: an open hand with two motion arcs, in a unit square
        (0..1 on both axes). */
    static juce::Path createHandMark();

    /** Draws the mark on its rounded tile into the given area. */
    static void drawMarkTile(juce::Graphics& g, juce::Rectangle<float> area);

    /** The banner of the about box: the mark and the word "Korvana" with its
        line, on a transparent background. */
    static juce::Image renderBanner(int width, int height);
};

} // namespace korvana
