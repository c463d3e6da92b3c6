#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** Rapid multi-taps made in trigger or steering mode; released by its Done follow-up. */
class RapidMultiTapGesture final : public Gesture
{
public:
    RapidMultiTapGesture(int handValue, int modeValue);

    bool deliverTo(GestureProcessor& processor) const override;
    void afterDelivery(GestureQueue& queue) const override;

    const int mode;
};

} // namespace korvana
