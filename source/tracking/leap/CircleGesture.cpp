/*
 * Narrows a Gesture to a circle: any other type becomes an empty, default-constructed Gesture.
 */
#include "tracking/leap/CircleGesture.h"

namespace Leap
{

CircleGesture::CircleGesture(const Gesture& gesture)
    : Gesture(gesture.type() == TYPE_CIRCLE ? gesture : Gesture())
{
}

Pointable CircleGesture::pointable() const
{
    return pointables()[0];
}

} // namespace Leap
