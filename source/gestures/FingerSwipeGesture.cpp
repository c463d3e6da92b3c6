/*
 * A finger swipe. Delivery presses the code formed by OR-ing hand, swipe category, direction and
 * fingers, with value on. After delivery it posts a FingerSwipeDoneGesture with the same fields,
 * which releases that code no earlier than its own timestamp.
 */
#include "gestures/FingerSwipeGesture.h"
#include "gestures/FingerSwipeDoneGesture.h"
#include "gestures/GestureQueue.h"

namespace korvana
{

FingerSwipeGesture::FingerSwipeGesture(int handValue, int directionValue, int fingersValue)
    : Gesture(handValue)
    , direction(directionValue)
    , fingers(fingersValue)
{
}

bool FingerSwipeGesture::deliverTo(GestureProcessor& processor) const
{
    return deliverOne(processor, hand | GestureCategory::swipe | direction | fingers, on);
}

void FingerSwipeGesture::afterDelivery(GestureQueue& queue) const
{
    queue.post(new FingerSwipeDoneGesture(hand, direction, fingers));
}

} // namespace korvana
