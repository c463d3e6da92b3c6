#include "editors/BackgroundPicture.h"

#include "document/PictureDecoder.h"

#include <sys/stat.h>

namespace korvana
{

juce::Image BackgroundPicture::load(const juce::File& file)
{
    // Folders, devices and pipes hold no picture, and reading them could block.
    struct stat info
    {
    };
    if (file == juce::File() || ::stat(file.getFullPathName().toRawUTF8(), &info) != 0 ||
        !S_ISREG(info.st_mode) || info.st_size <= 0 || info.st_size > maxFileBytes)
        return {};

    juce::MemoryBlock bytes;
    juce::FileInputStream in(file);
    if (in.failedToOpen() ||
        in.readIntoMemoryBlock(bytes, maxFileBytes + 1) != std::size_t(info.st_size))
        return {};

    PictureLimits limits;
    limits.maxPixels = maxSourcePixels;
    limits.requireComplete = true;
    return PictureDecoder::decode(bytes.getData(), bytes.getSize(), limits);
}

juce::Point<int> BackgroundPicture::getStoredSize(int width, int height)
{
    if (width <= 0 || height <= 0 || width == editorWidth || height == editorHeight)
        return {width, height};

    // width / 1280 <= height / 720, in whole numbers: the width is the side that
    // matches, and the height is scaled by the same factor (and the other way round).
    const auto w = std::int64_t(width), h = std::int64_t(height);
    if (w * editorHeight <= h * editorWidth)
        return {editorWidth, int(juce::jmin<std::int64_t>(h * editorWidth / w, INT32_MAX))};
    return {int(juce::jmin<std::int64_t>(w * editorHeight / h, INT32_MAX)), editorHeight};
}

juce::Image BackgroundPicture::prepareForDocument(const juce::Image& picture)
{
    if (!picture.isValid())
        return {};

    const auto size = getStoredSize(picture.getWidth(), picture.getHeight());
    if (!PictureDecoder::isAcceptableSize(size.x, size.y))
        return {};
    if (size == juce::Point<int>(picture.getWidth(), picture.getHeight()))
        return picture;
    return picture.rescaled(size.x, size.y, juce::Graphics::highResamplingQuality);
}

juce::Image BackgroundPicture::loadForDocument(const juce::File& file)
{
    return prepareForDocument(load(file));
}

} // namespace korvana
