/*
 * Delivers a thumb lift as one value under the hand's thumb-lift code: 1 when lifted, 0 when
 * lowered.
 */
#include "gestures/ThumbLiftGesture.h"

namespace korvana
{

ThumbLiftGesture::ThumbLiftGesture(int handValue, bool liftedValue)
    : Gesture(handValue)
    , lifted(liftedValue)
{
}

bool ThumbLiftGesture::deliverTo(GestureProcessor& processor) const
{
    return deliverOne(processor, hand | GestureCategory::thumbLift, lifted ? 1.0f : 0.0f);
}

} // namespace korvana
