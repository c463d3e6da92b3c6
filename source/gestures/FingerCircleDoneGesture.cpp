/*
 * Delayed release of a finger circle: its timestamp lies the Done delay ahead of now, and delivery
 * sends the circle's hand, category, direction and finger bits with value off.
 */
#include "gestures/FingerCircleDoneGesture.h"

namespace korvana
{

FingerCircleDoneGesture::FingerCircleDoneGesture(int handValue, int directionValue,
                                                 int fingersValue)
    : Gesture(handValue, doneTimestamp())
    , direction(directionValue)
    , fingers(fingersValue)
{
}

bool FingerCircleDoneGesture::deliverTo(GestureProcessor& processor) const
{
    return deliverOne(processor, hand | GestureCategory::circle | direction | fingers, off);
}

} // namespace korvana
