/*
 * Delayed release of a finger tap: it is timestamped the Done delay ahead of now and sends the
 * hand's fingerTap code with value off.
 */
#include "gestures/FingerTapDoneGesture.h"

namespace korvana
{

FingerTapDoneGesture::FingerTapDoneGesture(int handValue)
    : Gesture(handValue, doneTimestamp())
{
}

bool FingerTapDoneGesture::deliverTo(GestureProcessor& processor) const
{
    return deliverOne(processor, hand | GestureCategory::fingerTap, off);
}

} // namespace korvana
