#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** A hand left the view. */
class HandLostGesture final : public Gesture
{
public:
    explicit HandLostGesture(int handValue);

    bool deliverTo(GestureProcessor& processor) const override;
};

} // namespace korvana
