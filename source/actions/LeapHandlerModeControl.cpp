/*
 * Passes each mode toggle and repositioning request unchanged to the referenced LeapHandler for
 * the hand.
 */
#include "actions/LeapHandlerModeControl.h"

#include "tracking/LeapHandler.h"

namespace korvana
{

void LeapHandlerModeControl::toggleMode(int hand)
{
    handler.toggleMode(hand);
}

void LeapHandlerModeControl::setRepositioning(int hand, bool repositioning)
{
    handler.setRepositioning(hand, repositioning);
}

} // namespace korvana
