/*
 * Reports a hand entering the view by pressing that hand's presence code with value 1.
 */
#include "gestures/HandSeenGesture.h"

namespace korvana
{

HandSeenGesture::HandSeenGesture(int handValue)
    : Gesture(handValue)
{
}

bool HandSeenGesture::deliverTo(GestureProcessor& processor) const
{
    return deliverOne(processor, hand | GestureCategory::presence, 1.0f);
}

} // namespace korvana
