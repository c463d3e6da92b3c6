#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** The activity ping, sent about once a second while frames arrive. */
class ActivityPingGesture final : public Gesture
{
public:
    ActivityPingGesture();

    bool deliverTo(GestureProcessor& processor) const override;
};

} // namespace korvana
