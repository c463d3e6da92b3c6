#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** The number of extended fingers changed. Both counts are finger-field values
    (see fingerCountBits). */
class FingersSeenGesture final : public Gesture
{
public:
    FingersSeenGesture(int handValue, int fingersValue, int previousFingersValue);

    bool deliverTo(GestureProcessor& processor) const override;

    const int fingers;
    const int previousFingers;
};

} // namespace korvana
