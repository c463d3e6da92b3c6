/*
 * A finger tap. Delivery presses the hand's fingerTap code with value on, and after delivery it
 * posts a FingerTapDoneGesture, which releases the same code no earlier than its own timestamp.
 */
#include "gestures/FingerTapGesture.h"
#include "gestures/FingerTapDoneGesture.h"
#include "gestures/GestureQueue.h"

namespace korvana
{

FingerTapGesture::FingerTapGesture(int handValue)
    : Gesture(handValue)
{
}

bool FingerTapGesture::deliverTo(GestureProcessor& processor) const
{
    return deliverOne(processor, hand | GestureCategory::fingerTap, on);
}

void FingerTapGesture::afterDelivery(GestureQueue& queue) const
{
    queue.post(new FingerTapDoneGesture(hand));
}

} // namespace korvana
