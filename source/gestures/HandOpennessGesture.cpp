/*
 * Delivers an openness change as one bracket that releases the previously pressed openness code
 * and presses the new one, each combined with the hand and mode.
 */
#include "gestures/HandOpennessGesture.h"

namespace korvana
{

HandOpennessGesture::HandOpennessGesture(int handValue, int modeValue, int opennessValue,
                                         int previousOpennessValue)
    : Gesture(handValue)
    , mode(modeValue)
    , openness(opennessValue)
    , previousOpenness(previousOpennessValue)
{
}

bool HandOpennessGesture::deliverTo(GestureProcessor& processor) const
{
    const int base = hand | GestureCategory::openness | mode;
    processor.beginGesture();
    // A previous openness of none pressed nothing, so no release is sent.
    if (previousOpenness != GestureDirection::opennessNone)
        processor.processGesture(base | previousOpenness, off);
    processor.processGesture(base | openness, on);
    processor.endGesture();
    return true;
}

} // namespace korvana
