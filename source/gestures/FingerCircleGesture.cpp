/*
 * A finger circle. Delivery presses the code formed by OR-ing hand, circle category, direction and
 * fingers, with value on. After delivery it posts a FingerCircleDoneGesture carrying the same
 * fields, which is delivered no earlier than its timestamp and releases that code.
 */
#include "gestures/FingerCircleGesture.h"
#include "gestures/FingerCircleDoneGesture.h"
#include "gestures/GestureQueue.h"

namespace korvana
{

FingerCircleGesture::FingerCircleGesture(int handValue, int directionValue, int fingersValue)
    : Gesture(handValue)
    , direction(directionValue)
    , fingers(fingersValue)
{
}

bool FingerCircleGesture::deliverTo(GestureProcessor& processor) const
{
    return deliverOne(processor, hand | GestureCategory::circle | direction | fingers, on);
}

void FingerCircleGesture::afterDelivery(GestureQueue& queue) const
{
    queue.post(new FingerCircleDoneGesture(hand, direction, fingers));
}

} // namespace korvana
