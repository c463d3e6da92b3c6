#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** The thumb was lifted (or lowered again). */
class ThumbLiftGesture final : public Gesture
{
public:
    ThumbLiftGesture(int handValue, bool liftedValue);

    bool deliverTo(GestureProcessor& processor) const override;

    const bool lifted;
};

} // namespace korvana
