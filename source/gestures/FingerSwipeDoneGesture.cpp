/*
 * Delayed release of a finger swipe: it is timestamped the Done delay ahead of now and sends the
 * swipe's hand, category, direction and finger bits with value off.
 */
#include "gestures/FingerSwipeDoneGesture.h"

namespace korvana
{

FingerSwipeDoneGesture::FingerSwipeDoneGesture(int handValue, int directionValue, int fingersValue)
    : Gesture(handValue, doneTimestamp())
    , direction(directionValue)
    , fingers(fingersValue)
{
}

bool FingerSwipeDoneGesture::deliverTo(GestureProcessor& processor) const
{
    return deliverOne(processor, hand | GestureCategory::swipe | direction | fingers, off);
}

} // namespace korvana
