#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** Steering-mode movement: a signed magnitude per axis, with the opposite
    direction's code released whenever an axis changes sign. */
class HandPositionGesture final : public Gesture
{
public:
    HandPositionGesture(int handValue, float xValue, float yValue, float zValue,
                        float previousXValue, float previousYValue, float previousZValue);

    bool deliverTo(GestureProcessor& processor) const override;

    const float x, y, z;
    const float previousX, previousY, previousZ;
};

} // namespace korvana
