/*
 * Presses the rapid multi-tap code for a hand and mode, then posts the event that later releases
 * it.
 */
#include "gestures/RapidMultiTapGesture.h"
#include "gestures/GestureQueue.h"
#include "gestures/RapidMultiTapDoneGesture.h"

namespace korvana
{

RapidMultiTapGesture::RapidMultiTapGesture(int handValue, int modeValue)
    : Gesture(handValue)
    , mode(modeValue)
{
}

bool RapidMultiTapGesture::deliverTo(GestureProcessor& processor) const
{
    return deliverOne(processor, hand | GestureCategory::rapidMultiTaps | mode, on);
}

// Dispatch calls this only after every processor has taken the press. The posted release goes to
// the delayed list or the write buffer, so a later dispatch delivers it.
void RapidMultiTapGesture::afterDelivery(GestureQueue& queue) const
{
    queue.post(new RapidMultiTapDoneGesture(hand, mode));
}

} // namespace korvana
