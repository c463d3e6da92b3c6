#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** Releases the code a FingerTapGesture pressed, 20 ms later. */
class FingerTapDoneGesture final : public Gesture
{
public:
    explicit FingerTapDoneGesture(int handValue);

    bool deliverTo(GestureProcessor& processor) const override;
};

} // namespace korvana
