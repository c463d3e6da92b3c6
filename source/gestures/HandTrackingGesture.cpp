/*
 * Delivers a tracker's mode change in one begin/end bracket. The tracking code for the previous
 * mode is released unless that mode is none, and then the code combining hand and new mode is
 * pressed.
 */
#include "gestures/HandTrackingGesture.h"

namespace korvana
{

HandTrackingGesture::HandTrackingGesture(int handValue, int modeValue, int previousModeValue)
    : Gesture(handValue)
    , mode(modeValue)
    , previousMode(previousModeValue)
{
}

bool HandTrackingGesture::deliverTo(GestureProcessor& processor) const
{
    const int base = hand | GestureCategory::tracking;
    processor.beginGesture();
    if (previousMode != GestureMode::none)
        processor.processGesture(base | previousMode, off);
    processor.processGesture(base | mode, on);
    processor.endGesture();
    return true;
}

} // namespace korvana
