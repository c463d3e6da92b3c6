/*
 * Reports a hand leaving the view as a release, value 0, of that hand's presence code.
 */
#include "gestures/HandLostGesture.h"

namespace korvana
{

HandLostGesture::HandLostGesture(int handValue)
    : Gesture(handValue)
{
}

bool HandLostGesture::deliverTo(GestureProcessor& processor) const
{
    return deliverOne(processor, hand | GestureCategory::presence, 0.0f);
}

} // namespace korvana
