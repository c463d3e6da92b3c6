#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace korvana
{

/** A picture that the user chooses as a document's background: read from its file
    with care, and scaled so that it covers the editor's 1280 x 720 with unchanged
    proportions before the document stores it. */
class BackgroundPicture
{
public:
    static constexpr int editorWidth = 1280;
    static constexpr int editorHeight = 720;

    /** Larger files are not read. */
    static constexpr std::int64_t maxFileBytes = 256 * 1024 * 1024;

    /** Larger pictures are not decoded (48-megapixel photos still are). */
    static constexpr std::int64_t maxSourcePixels = 50 * 1000 * 1000;

    /** The PNG, JPEG or GIF picture in the file, or a null image when the path is no
        regular readable file (a folder, a pipe, missing), is larger than maxFileBytes,
        holds no complete picture of these kinds, or a picture of more than
        maxSourcePixels. */
    static juce::Image load(const juce::File& file);

    /** The size a picture of this size is stored at. Unchanged when its width is 1280
        or its height 720; otherwise scaled by the smaller of width / 1280 and
        height / 720, so that one side matches exactly and the other covers the rest
        (the longer side truncated to whole pixels). */
    static juce::Point<int> getStoredSize(int width, int height);

    /** The picture as the document stores it (rescaled with high quality where
        getStoredSize says so), or a null image when the result would be too large
        for a document to read back (see PictureDecoder::maxPixels). */
    static juce::Image prepareForDocument(const juce::Image& picture);

    /** load, then prepareForDocument. */
    static juce::Image loadForDocument(const juce::File& file);
};

} // namespace korvana
