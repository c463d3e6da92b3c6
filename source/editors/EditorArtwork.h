#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** The mapping editor's pictures, drawn from Korvana's own vectors so that every
    picture's origin is this code: the two hand pictures and the two pictures of the
    picture easter egg. Pictures are rendered once and then kept in JUCE's image
    cache. */
struct EditorArtwork
{
    static constexpr int handPictureWidth = 1529;
    static constexpr int handPictureHeight = 1800;
    static constexpr int moveLikePictureSize = 500;

    /** An open hand seen from the back, fingers up: hand 1 the left hand (thumb on
        the right), hand 2 the right hand. 1529 x 1800, transparent around it. */
    static juce::Image getHandPicture(int hand);

    /** The easter-egg pictures, 500 x 500 with transparency: 1 "Zorvik" (a mouse
        that means well), 2 "Talmer" (a gamepad with opinions). */
    static juce::Image getMoveLikePicture(int picture);

    /** The same pictures drawn fresh (no cache). */
    static juce::Image renderHandPicture(int hand);
    static juce::Image renderMoveLikePicture(int picture);

    /** A smaller copy made by averaging areas of pixels, so that thin lines stay
        smooth however far a picture is reduced (the renderer's own resampling
        only looks at the four nearest pixels). Sizes at or above the picture's
        give a plain rescaled copy. */
    static juce::Image reduce(const juce::Image& picture, int width, int height);
};

} // namespace korvana
