/*
 * Ends an inclination state that can no longer be measured by releasing, in one begin/end bracket,
 * whatever the last known angles had pressed. That is the flat code when both angles were zero,
 * and otherwise the pitch and roll codes, released through HandInclinationGesture's helpers.
 */
#include "gestures/HandInclinationUnknownGesture.h"
#include "gestures/HandInclinationGesture.h"

namespace korvana
{

HandInclinationUnknownGesture::HandInclinationUnknownGesture(int handValue, int modeValue,
                                                             float previousPitchValue,
                                                             float previousRollValue)
    : Gesture(handValue)
    , mode(modeValue)
    , previousPitch(previousPitchValue)
    , previousRoll(previousRollValue)
{
}

bool HandInclinationUnknownGesture::deliverTo(GestureProcessor& processor) const
{
    const int base = hand | GestureCategory::incline | mode;
    processor.beginGesture();
    // When both previous angles are zero, flat was the pressed code and no direction code was.
    if (previousPitch == 0.0f && previousRoll == 0.0f)
    {
        processor.processGesture(base | GestureDirection::inclineFlat, off);
    }
    else
    {
        HandInclinationGesture::releasePitch(processor, base, previousPitch);
        HandInclinationGesture::releaseRoll(processor, base, previousRoll);
    }
    processor.endGesture();
    return true;
}

} // namespace korvana
