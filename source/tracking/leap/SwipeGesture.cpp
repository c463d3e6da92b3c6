/*
 * Builds swipe views of gestures; a gesture of any other type gives an empty view.
 */
#include "tracking/leap/SwipeGesture.h"

namespace Leap
{

SwipeGesture::SwipeGesture(const Gesture& gesture)
    : Gesture(gesture.type() == TYPE_SWIPE ? gesture : Gesture())
{
}

Pointable SwipeGesture::pointable() const
{
    return pointables()[0];
}

} // namespace Leap
