/*
 * Releases the rapid multi-tap code for the same hand and mode. Its doneTimestamp sends it through
 * the queue's delayed list until it is due.
 */
#include "gestures/RapidMultiTapDoneGesture.h"

namespace korvana
{

RapidMultiTapDoneGesture::RapidMultiTapDoneGesture(int handValue, int modeValue)
    : Gesture(handValue, doneTimestamp())
    , mode(modeValue)
{
}

bool RapidMultiTapDoneGesture::deliverTo(GestureProcessor& processor) const
{
    return deliverOne(processor, hand | GestureCategory::rapidMultiTaps | mode, off);
}

} // namespace korvana
