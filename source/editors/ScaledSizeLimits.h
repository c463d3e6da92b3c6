#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** Size limits for a resizable window with a native title bar, right at every
    desktop scale.

    JUCE's X11 layer hands a window's size limits to the window manager as they
    stand in the constrainer, in the component's own units, without the desktop-wide
    scale the program follows (GDK_SCALE, Xft.dpi): at 2x a window of fixed width
    was held by the window manager to half that width. This constrainer reports its
    limits in the desktop's pixels (the component's limits times the scale) and holds
    the component to its own limits whenever bounds are checked. */
class ScaledSizeLimits : public juce::ComponentBoundsConstrainer
{
public:
    ScaledSizeLimits();

    /** The limits in the component's own units, scaled by the desktop's present scale. */
    void setLimits(int minimumWidth, int minimumHeight, int maximumWidth, int maximumHeight);

    void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                     const juce::Rectangle<int>& limits, bool isStretchingTop,
                     bool isStretchingLeft, bool isStretchingBottom,
                     bool isStretchingRight) override;

private:
    juce::ComponentBoundsConstrainer own;
};

} // namespace korvana
