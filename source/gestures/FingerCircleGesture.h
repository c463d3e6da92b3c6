#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** A finger circle; released by its Done follow-up. */
class FingerCircleGesture final : public Gesture
{
public:
    FingerCircleGesture(int handValue, int directionValue, int fingersValue);

    bool deliverTo(GestureProcessor& processor) const override;
    void afterDelivery(GestureQueue& queue) const override;

    const int direction;
    const int fingers;
};

} // namespace korvana
