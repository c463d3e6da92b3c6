#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** Releases the code a FingerCircleGesture pressed, 20 ms later. */
class FingerCircleDoneGesture final : public Gesture
{
public:
    FingerCircleDoneGesture(int handValue, int directionValue, int fingersValue);

    bool deliverTo(GestureProcessor& processor) const override;

    const int direction;
    const int fingers;
};

} // namespace korvana
