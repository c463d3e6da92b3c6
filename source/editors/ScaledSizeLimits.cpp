/*
 * Splits one set of size limits in two: the inherited constrainer holds them multiplied by the
 * desktop's global scale factor, and the member own holds them as given. setLimits fills both at
 * once, and checkBounds judges bounds against own alone.
 */
#include "editors/ScaledSizeLimits.h"

namespace korvana
{

ScaledSizeLimits::ScaledSizeLimits()
{
    // As a window's own constrainer keeps it: its title bar stays reachable.
    for (auto* constrainer : {static_cast<juce::ComponentBoundsConstrainer*>(this), &own})
        constrainer->setMinimumOnscreenAmounts(0x10000, 16, 24, 16);
}

void ScaledSizeLimits::setLimits(int minimumWidth, int minimumHeight, int maximumWidth,
                                 int maximumHeight)
{
    own.setSizeLimits(minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    // The scale is read once per call, so 300 at a scale of 1.5 becomes 450, and a later change of
    // scale needs another setLimits.
    const double scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    const auto scaled = [scale](int size) { return juce::roundToInt(size * scale); };
    setSizeLimits(scaled(minimumWidth), scaled(minimumHeight), scaled(maximumWidth),
                  scaled(maximumHeight));
}

void ScaledSizeLimits::checkBounds(juce::Rectangle<int>& bounds,
                                   const juce::Rectangle<int>& previousBounds,
                                   const juce::Rectangle<int>& limits, bool isStretchingTop,
                                   bool isStretchingLeft, bool isStretchingBottom,
                                   bool isStretchingRight)
{
    // The inherited, scaled limits play no part here.
    own.checkBounds(bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                    isStretchingBottom, isStretchingRight);
}

} // namespace korvana
