#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvana::test
{

/** Saves a picture that the run makes for a person to look at, as a PNG in the
    build's screenshots folder. Returns false when it could not be written. */
inline bool saveScreenshot(const juce::Image& image, const juce::String& fileName)
{
    const juce::File folder(KORVANA_SCREENSHOTS_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile(fileName);
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}

/** Whether two pictures are valid and alike pixel for pixel. */
inline bool sameImage(const juce::Image& a, const juce::Image& b)
{
    if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

} // namespace korvana::test
