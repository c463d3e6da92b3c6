#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace korvana
{

/** The background picture as the document file stores it: JPEG bytes in JUCE's
    base-64 form ("<byte count>.<characters>"). Decoding never trusts the text:
    the byte count must match the number of characters, and the picture's own header
    must announce a size that we are willing to allocate (see PictureDecoder). */
class DocumentPicture
{
public:
    /** JPEG with JUCE's default quality, in base-64 form; empty when the picture is
        not valid or cannot be encoded. */
    static juce::String encode(const juce::Image& picture);

    /** The picture, or a null image for anything that is not a sound encoding. */
    static juce::Image decode(const juce::String& text);

    /** The bytes of a well-formed base-64 text whose byte count matches its length;
        false otherwise, without allocating for the claimed count. */
    static bool decodeBase64(const juce::String& text, juce::MemoryBlock& bytes);
};

} // namespace korvana
