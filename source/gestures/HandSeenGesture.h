#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** A hand came into view. */
class HandSeenGesture final : public Gesture
{
public:
    explicit HandSeenGesture(int handValue);

    bool deliverTo(GestureProcessor& processor) const override;
};

} // namespace korvana
