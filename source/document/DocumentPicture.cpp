/*
 * Converts the background picture between an Image and base-64 text. encode writes JPEG bytes and
 * then encodes them. decode trims the text, validates it with decodeBase64 before any bytes are
 * allocated, and hands the bytes to PictureDecoder.
 */
#include "document/DocumentPicture.h"

#include "document/PictureDecoder.h"

namespace korvana
{

juce::String DocumentPicture::encode(const juce::Image& picture)
{
    if (!picture.isValid())
        return {};

    juce::MemoryOutputStream stream;
    juce::JPEGImageFormat jpeg;
    if (!jpeg.writeImageToStream(picture, stream))
        return {};
    return stream.getMemoryBlock().toBase64Encoding();
}

bool DocumentPicture::decodeBase64(const juce::String& text, juce::MemoryBlock& bytes)
{
    const int dot = text.indexOfChar('.');
    // At most ten count digits, so the count always fits the 64-bit value parsed below.
    if (dot <= 0 || dot > 10)
        return false;

    const auto count = text.substring(0, dot);
    if (!count.containsOnly("0123456789"))
        return false;

    const auto numBytes = count.getLargeIntValue();
    // Each byte is 8 bits and each character carries 6, rounded up: 3 bytes need (24+5)/6 = 4
    // characters, and 4 bytes need (32+5)/6 = 6.
    const auto expectedChars = (8 * numBytes + 5) / 6;
    const auto actualChars = std::int64_t(text.length() - dot - 1);
    if (numBytes <= 0 || expectedChars != actualChars)
        return false;
    if (!text.substring(dot + 1).containsOnly(
            ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"))
        return false;

    return bytes.fromBase64Encoding(text);
}

juce::Image DocumentPicture::decode(const juce::String& text)
{
    juce::MemoryBlock bytes;
    if (!decodeBase64(text.trim(), bytes))
        return {};
    return PictureDecoder::decode(bytes.getData(), bytes.getSize());
}

} // namespace korvana
