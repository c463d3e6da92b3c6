#pragma once

#include "gestures/Gesture.h"

namespace korvana
{

/** The hand's pitch and roll outside their rest zones, as signed magnitudes. The
    flat code is pressed while both angles rest and released when either leaves. */
class HandInclinationGesture final : public Gesture
{
public:
    HandInclinationGesture(int handValue, int modeValue, float pitchValue, float rollValue,
                           float previousPitchValue, float previousRollValue);

    bool deliverTo(GestureProcessor& processor) const override;

    /** Releases the pitch code that previousPitch had pressed, if any. */
    static void releasePitch(GestureProcessor& processor, GestureCode base, float previousPitch);

    /** Releases the roll code that previousRoll had pressed, if any. */
    static void releaseRoll(GestureProcessor& processor, GestureCode base, float previousRoll);

    const int mode;
    const float pitch, roll;
    const float previousPitch, previousRoll;
};

} // namespace korvana
