#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** A tracker changed mode: releases the previous mode's code and presses the new
    one. Mode 0 presses the "gone" code. */
class HandTrackingGesture final : public Gesture
{
public:
    HandTrackingGesture(int handValue, int modeValue, int previousModeValue);

    bool deliverTo(GestureProcessor& processor) const override;

    const int mode;
    const int previousMode;
};

} // namespace korvana
