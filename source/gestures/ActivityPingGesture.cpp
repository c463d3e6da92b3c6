/*
 * The activity ping has hand 0 and is delivered at once as a single ping code with value 1.0
 * instead of on.
 */
#include "gestures/ActivityPingGesture.h"

namespace korvana
{

ActivityPingGesture::ActivityPingGesture()
    : Gesture(0)
{
}

bool ActivityPingGesture::deliverTo(GestureProcessor& processor) const
{
    return deliverOne(processor, GestureCategory::ping, 1.0f);
}

} // namespace korvana
