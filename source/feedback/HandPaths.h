#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvana
{

/** The hand shapes of the notification pictures, as filled outlines.

    Every shape is a right hand in its own frame: units are picture pixels of a
    180 x 180 picture at scale 1, the origin is the middle of the palm, y grows
    downward. Seen from the back with the fingers pointing up (the way a player
    sees their own hand above the controller), so the thumb is on the left; a left
    hand is the same shape mirrored (AffineTransform::scale(-1, 1)). */
class HandPaths
{
public:
    /** Which fingers are stretched out. Fingers not stretched are curled. */
    struct Pose
    {
        bool thumb = false;
        bool index = false;
        bool middle = false;
        bool ring = false;
        bool little = false;
        /** Spreads stretched fingers apart like an open hand. */
        bool spread = false;
    };

    static Pose pointing(int fingers);
    static Pose open();

    /** A hand seen from the back in the given pose. */
    static juce::Path back(const Pose& pose);

    /** The fingertip of the index finger of a pointing hand (for marks around it). */
    static juce::Point<float> indexTip();

    /** The fingertip of the middle finger when stretched. */
    static juce::Point<float> middleTip();

    /** A fist seen from the side with the thumb raised, knuckles to the right. */
    static juce::Path thumbUp();

    /** A flat hand seen from the side, fingers pointing right, 150 long, with the
        thumb on top; the detail is the crease under the thumb. */
    static juce::Path profile();
    static juce::Path profileDetail();

    /** Lines that show the curled fingers of a fist seen from the back. */
    static juce::Path fistDetail();
};

} // namespace korvana
