#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** A finger swipe; released by its Done follow-up. */
class FingerSwipeGesture final : public Gesture
{
public:
    FingerSwipeGesture(int handValue, int directionValue, int fingersValue);

    bool deliverTo(GestureProcessor& processor) const override;
    void afterDelivery(GestureQueue& queue) const override;

    const int direction;
    const int fingers;
};

} // namespace korvana
