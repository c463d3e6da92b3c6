/*
 * Sends steering-mode hand movement as a signed magnitude per axis, in the order y, x, z, inside
 * one begin/end bracket. Each axis has a positive and a negative direction code, and deliverAxis
 * releases the opposite code whenever the sign flips.
 */
#include "gestures/HandPositionGesture.h"

namespace korvana
{
namespace
{
void deliverAxis(GestureProcessor& processor, float value, float previous, GestureCode positive,
                 GestureCode negative)
{
    // An axis that rested before and rests now sends nothing.
    if (value == 0.0f && previous == 0.0f)
        return;

    // NaN fails every comparison, so it lands on the negative code.
    if (value >= 0.0f)
    {
        if (previous < 0.0f)
            processor.processGesture(negative, Gesture::off);
        processor.processGesture(positive, value);
    }
    else
    {
        // A previous value of 0 also counts as positive, so going from 0 to -0.3 first sends a
        // release of the positive code.
        if (previous >= 0.0f)
            processor.processGesture(positive, Gesture::off);
        processor.processGesture(negative, value);
    }
}
} // namespace

HandPositionGesture::HandPositionGesture(int handValue, float xValue, float yValue, float zValue,
                                         float previousXValue, float previousYValue,
                                         float previousZValue)
    : Gesture(handValue)
    , x(xValue)
    , y(yValue)
    , z(zValue)
    , previousX(previousXValue)
    , previousY(previousYValue)
    , previousZ(previousZValue)
{
}

bool HandPositionGesture::deliverTo(GestureProcessor& processor) const
{
    const int base = hand | GestureCategory::move;
    processor.beginGesture();
    deliverAxis(processor, y, previousY, base | GestureDirection::moveUp,
                base | GestureDirection::moveDown);
    deliverAxis(processor, x, previousX, base | GestureDirection::moveRight,
                base | GestureDirection::moveLeft);
    deliverAxis(processor, z, previousZ, base | GestureDirection::moveForward,
                base | GestureDirection::moveBackward);
    processor.endGesture();
    return true;
}

} // namespace korvana
