#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** Korvana's icon: an open hand with two motion arcs on a rounded tile. The
    artwork is the SVG file in resources/icons, built into the program, so the tray
    icon and the icons installed into the desktop's icon theme are the same
    drawing. Message thread (the drawing is made of components). */
class KorvanaIcon
{
public:
    /** The icon as a drawable, at the SVG's own size (64 x 64 units). */
    static std::unique_ptr<juce::Drawable> createDrawable();

    /** Draws the icon scaled into area, keeping its proportions. */
    static void draw(juce::Graphics& g, juce::Rectangle<float> area);

    /** The icon rendered into a transparent square ARGB image of size x size pixels. */
    static juce::Image render(int size);

    /** The SVG text the drawing comes from. */
    static juce::String getSvgText();
};

} // namespace korvana
