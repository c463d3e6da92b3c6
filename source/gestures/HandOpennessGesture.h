#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** The hand's openness changed (opened, closed, or reset to none) in trigger or
    steering mode. */
class HandOpennessGesture final : public Gesture
{
public:
    HandOpennessGesture(int handValue, int modeValue, int opennessValue, int previousOpennessValue);

    bool deliverTo(GestureProcessor& processor) const override;

    const int mode;
    const int openness;
    const int previousOpenness;
};

} // namespace korvana
