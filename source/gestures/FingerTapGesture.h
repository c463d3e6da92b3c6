#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** A finger tap; released by its Done follow-up. */
class FingerTapGesture final : public Gesture
{
public:
    explicit FingerTapGesture(int handValue);

    bool deliverTo(GestureProcessor& processor) const override;
    void afterDelivery(GestureQueue& queue) const override;
};

} // namespace korvana
