#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** Releases the code a RapidMultiTapGesture pressed, 20 ms later. */
class RapidMultiTapDoneGesture final : public Gesture
{
public:
    RapidMultiTapDoneGesture(int handValue, int modeValue);

    bool deliverTo(GestureProcessor& processor) const override;

    const int mode;
};

} // namespace korvana
