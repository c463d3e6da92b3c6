#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** The inclination can no longer be measured: releases whatever inclination
    codes the previous angles had pressed. */
class HandInclinationUnknownGesture final : public Gesture
{
public:
    HandInclinationUnknownGesture(int handValue, int modeValue, float previousPitchValue,
                                  float previousRollValue);

    bool deliverTo(GestureProcessor& processor) const override;

    const int mode;
    const float previousPitch, previousRoll;
};

} // namespace korvana
