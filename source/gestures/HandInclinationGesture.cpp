/*
 * Turns one pitch and roll reading, together with the previous reading, into inclination presses
 * and releases for one processor, all inside one begin/end bracket. The flat code is handled
 * first, then pitch (upward or downward), then roll (outward or inward). When an angle changes
 * sign, the opposite direction is released before the new magnitude is sent. When an angle returns
 * to zero, the code its previous sign had pressed is released. The static release helpers are
 * shared with HandInclinationUnknownGesture.
 */
#include "gestures/HandInclinationGesture.h"

namespace korvana
{

HandInclinationGesture::HandInclinationGesture(int handValue, int modeValue, float pitchValue,
                                               float rollValue, float previousPitchValue,
                                               float previousRollValue)
    : Gesture(handValue)
    , mode(modeValue)
    , pitch(pitchValue)
    , roll(rollValue)
    , previousPitch(previousPitchValue)
    , previousRoll(previousRollValue)
{
}

// A previous pitch of exactly 0 pressed no pitch code, so nothing is released; otherwise its sign
// picks the code to release.
void HandInclinationGesture::releasePitch(GestureProcessor& processor, GestureCode base,
                                          float previous)
{
    if (previous < 0.0f)
        processor.processGesture(base | GestureDirection::inclineDownward, off);
    else if (previous > 0.0f)
        processor.processGesture(base | GestureDirection::inclineUpward, off);
}

void HandInclinationGesture::releaseRoll(GestureProcessor& processor, GestureCode base,
                                         float previous)
{
    if (previous < 0.0f)
        processor.processGesture(base | GestureDirection::inclineInward, off);
    else if (previous > 0.0f)
        processor.processGesture(base | GestureDirection::inclineOutward, off);
}

bool HandInclinationGesture::deliverTo(GestureProcessor& processor) const
{
    const int base = hand | GestureCategory::incline | mode;
    const int flat = base | GestureDirection::inclineFlat;
    // Resting means exactly 0.0f, so any nonzero angle, however small, counts as inclined.
    const bool wasFlat = previousPitch == 0.0f && previousRoll == 0.0f;
    const bool isFlat = pitch == 0.0f && roll == 0.0f;

    processor.beginGesture();

    // Leaving flat, the flat code goes off before any pitch or roll magnitude in the same bracket.
    if (wasFlat && !isFlat)
        processor.processGesture(flat, off);

    // Example: previous pitch 0.3, roll 0, now both 0: upward is released, roll releases nothing,
    // then flat is pressed.
    if (isFlat)
    {
        releasePitch(processor, base, previousPitch);
        releaseRoll(processor, base, previousRoll);
        if (!wasFlat)
            processor.processGesture(flat, on);
    }

    if (pitch > 0.0f)
    {
        if (previousPitch < 0.0f)
            processor.processGesture(base | GestureDirection::inclineDownward, off);
        // Example: previous pitch -0.2, now 0.4: downward goes off above, then upward carries 0.4.
        processor.processGesture(base | GestureDirection::inclineUpward, pitch);
    }
    else if (pitch < 0.0f)
    {
        if (previousPitch > 0.0f)
            processor.processGesture(base | GestureDirection::inclineUpward, off);
        // The downward code carries the pitch as is, so its value is negative.
        processor.processGesture(base | GestureDirection::inclineDownward, pitch);
    }
    else if (pitch == 0.0f && roll != 0.0f)
    {
        // Pitch back to zero while roll stays inclined; when both are zero, the flat block has
        // already released pitch.
        releasePitch(processor, base, previousPitch);
    }

    if (roll > 0.0f)
    {
        if (previousRoll < 0.0f)
            processor.processGesture(base | GestureDirection::inclineInward, off);
        processor.processGesture(base | GestureDirection::inclineOutward, roll);
    }
    else if (roll < 0.0f)
    {
        if (previousRoll > 0.0f)
            processor.processGesture(base | GestureDirection::inclineOutward, off);
        processor.processGesture(base | GestureDirection::inclineInward, roll);
    }
    else if (roll == 0.0f && pitch != 0.0f)
    {
        // Roll back to zero while pitch stays inclined.
        releaseRoll(processor, base, previousRoll);
    }

    processor.endGesture();
    // Returning true lets dispatch go on to the next processor.
    return true;
}

} // namespace korvana
