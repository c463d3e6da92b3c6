/*
 * Reports a change in the extended finger count as one begin/end group: the previous count's
 * fingersSeen code is released, and then the new count's code is pressed, both for the same hand.
 */
#include "gestures/FingersSeenGesture.h"

namespace korvana
{

FingersSeenGesture::FingersSeenGesture(int handValue, int fingersValue, int previousFingersValue)
    : Gesture(handValue)
    , fingers(fingersValue)
    , previousFingers(previousFingersValue)
{
}

bool FingersSeenGesture::deliverTo(GestureProcessor& processor) const
{
    const int base = hand | GestureCategory::fingersSeen;
    processor.beginGesture();
    // When the two counts are equal, only the press is sent, with no release before it.
    if (fingers != previousFingers)
        processor.processGesture(base | previousFingers, off);
    processor.processGesture(base | fingers, on);
    processor.endGesture();
    return true;
}

} // namespace korvana
