#pragma once

#include "gestures/GestureCode.h"

#include <juce_core/juce_core.h>

namespace korvana
{

/** What the mapping editor says about a gesture's row beyond its short label: the
    name in the action popup's title, and the tooltips of the row's label and of an
    action button with nothing bound. */
class GestureRowText
{
public:
    /** The gesture's display name, with the mode the hand must be in where the
        name alone does not say it: the open and the closed hand are recognised
        only in steering mode ("Right Hand Closed (steering mode)"). */
    static juce::String title(GestureCode code);

    /** The row label's tooltip: empty where the label says all. */
    static juce::String rowTooltip(GestureCode code);

    /** The tooltip of the row's button while nothing is bound to the gesture. */
    static juce::String unboundTooltip(GestureCode code);
};

} // namespace korvana
