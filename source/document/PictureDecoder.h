#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>

namespace korvana
{

/** How much a picture decode accepts. */
struct PictureLimits
{
    /** Largest picture decoded, in pixels; larger ones are refused before anything is
        allocated for them. */
    std::int64_t maxPixels = 8 * 1024 * 1024;
    /** Refuse a picture whose data ends before the picture does (a truncated file)
        instead of leaving the missing part blank. */
    bool requireComplete = false;
};

/** Decodes the PNG, JPEG and GIF pictures stored in documents, safely for bytes of any
    origin: a malformed file gives a null image, never a crash, and a picture larger
    than maxPixels is refused before anything is allocated for it.
    PNG and JPEG go through libpng and libjpeg with proper error recovery (JUCE's own
    wrappers of both return from their error handlers, which those libraries do not
    allow); GIF goes to JUCE once its header has been checked. */
class PictureDecoder
{
public:
    /** Largest picture decoded, in pixels (32 MB as ARGB). Documents store pictures
        scaled towards 1280 x 720, far below this. */
    static constexpr std::int64_t maxPixels = PictureLimits{}.maxPixels;

    static bool isAcceptableSize(std::int64_t width, std::int64_t height,
                                 std::int64_t limit = maxPixels) noexcept
    {
        return width > 0 && height > 0 && width * height <= limit;
    }

    static juce::Image decode(const void* data, std::size_t size, const PictureLimits& limits = {});

    static juce::Image decodePng(const void* data, std::size_t size,
                                 const PictureLimits& limits = {});
    static juce::Image decodeJpeg(const void* data, std::size_t size,
                                  const PictureLimits& limits = {});
    static juce::Image decodeGif(const void* data, std::size_t size,
                                 const PictureLimits& limits = {});

    /** The width and height announced by a PNG, JPEG or GIF header; false when the
        bytes are none of these or the header is cut short. */
    static bool readPictureSize(const void* data, std::size_t size, int& width, int& height);
};

} // namespace korvana
