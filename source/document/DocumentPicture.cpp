#include "document/DocumentPicture.h"

namespace korvana
{
namespace
{
int bigEndian16(const juce::uint8* p)
{
    return (p[0] << 8) | p[1];
}

std::int64_t bigEndian32(const juce::uint8* p)
{
    return (std::int64_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

bool readPngSize(const juce::uint8* data, size_t size, int& width, int& height)
{
    static constexpr juce::uint8 signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < 24 || std::memcmp(data, signature, sizeof(signature)) != 0 ||
        std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const auto w = bigEndian32(data + 16);
    const auto h = bigEndian32(data + 20);
    if (w > std::numeric_limits<int>::max() || h > std::numeric_limits<int>::max())
        return false;
    width = int(w);
    height = int(h);
    return true;
}

bool readJpegSize(const juce::uint8* data, size_t size, int& width, int& height)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;

    size_t pos = 2;
    while (pos + 1 < size)
    {
        if (data[pos] != 0xFF)
            return false;
        while (pos < size && data[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            return false;
        const int marker = data[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // markers without a length
        if (marker == 0xD9 || marker == 0xDA || pos + 2 > size)
            return false; // image data before any frame header
        const int length = bigEndian16(data + pos);
        if (length < 2)
            return false;
        const bool frameHeader =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader)
        {
            if (length < 7 || pos + 7 > size)
                return false;
            height = bigEndian16(data + pos + 3);
            width = bigEndian16(data + pos + 5);
            return true;
        }
        pos += size_t(length);
    }
    return false;
}

bool readGifSize(const juce::uint8* data, size_t size, int& width, int& height)
{
    if (size < 13 || std::memcmp(data, "GIF8", 4) != 0)
        return false;

    // The decoder sizes its image from the first image descriptor, so find that one.
    size_t pos = 13;
    if ((data[10] & 0x80) != 0)
        pos += 3u * (2u << (data[10] & 7));
    while (pos < size)
    {
        const auto introducer = data[pos++];
        if (introducer == ';')
            return false;
        if (introducer == '!')
        {
            ++pos; // extension label
            while (pos < size && data[pos] != 0)
                pos += size_t(data[pos]) + 1;
            ++pos;
            continue;
        }
        if (introducer != ',')
            continue;
        if (pos + 9 > size)
            return false;
        width = data[pos + 4] | (data[pos + 5] << 8);
        height = data[pos + 6] | (data[pos + 7] << 8);
        return true;
    }
    return false;
}
} // namespace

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
    if (dot <= 0 || dot > 10)
        return false;

    const auto count = text.substring(0, dot);
    if (!count.containsOnly("0123456789"))
        return false;

    const auto numBytes = count.getLargeIntValue();
    const auto expectedChars = (8 * numBytes + 5) / 6;
    const auto actualChars = std::int64_t(text.length() - dot - 1);
    if (numBytes <= 0 || expectedChars != actualChars)
        return false;
    if (!text.substring(dot + 1).containsOnly(
            ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"))
        return false;

    return bytes.fromBase64Encoding(text);
}

bool DocumentPicture::readPictureSize(const juce::MemoryBlock& bytes, int& width, int& height)
{
    const auto* data = static_cast<const juce::uint8*>(bytes.getData());
    const auto size = bytes.getSize();
    return readPngSize(data, size, width, height) || readJpegSize(data, size, width, height) ||
           readGifSize(data, size, width, height);
}

juce::Image DocumentPicture::decode(const juce::String& text)
{
    juce::MemoryBlock bytes;
    if (!decodeBase64(text.trim(), bytes))
        return {};

    int width = 0, height = 0;
    if (!readPictureSize(bytes, width, height))
        return {};
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide ||
        std::int64_t(width) * height > maxPixels)
        return {};

    juce::MemoryInputStream stream(bytes, false);
    return juce::ImageFileFormat::loadFrom(stream);
}

} // namespace korvana
