#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** Releases the code a FingerSwipeGesture pressed, 20 ms later. */
class FingerSwipeDoneGesture final : public Gesture
{
public:
    FingerSwipeDoneGesture(int handValue, int directionValue, int fingersValue);

    bool deliverTo(GestureProcessor& processor) const override;

    const int direction;
    const int fingers;
};

} // namespace korvana
