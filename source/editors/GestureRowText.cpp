/*
 * Builds a gesture row's popup title and tooltips; only openness gestures recognised in steering
 * mode get the extra mode note and a row tooltip, while every other gesture keeps its plain
 * display name and an empty row tooltip.
 */
#include "editors/GestureRowText.h"

namespace korvana
{

namespace
{
bool isSteeringOpenness(GestureCode code)
{
    return gestureCategory(code) == GestureCategory::openness &&
           gestureMode(code) == GestureMode::SteeringMode;
}
} // namespace

juce::String GestureRowText::title(GestureCode code)
{
    auto name = gestureDisplayName(code);
    if (isSteeringOpenness(code))
        name = juce::translate("{gesture} (steering mode)").replace("{gesture}", name);
    return name;
}

juce::String GestureRowText::rowTooltip(GestureCode code)
{
    if (!isSteeringOpenness(code))
        return {};
    // Any direction other than closed reads as opening.
    return gestureDirection(code) == GestureDirection::closed
               ? juce::translate("Closing the hand, recognised in steering mode")
               : juce::translate("Opening the hand, recognised in steering mode");
}

juce::String GestureRowText::unboundTooltip(GestureCode code)
{
    return juce::translate("{gesture}: nothing is bound. Click to choose an action.")
        .replace("{gesture}", title(code));
}

} // namespace korvana
