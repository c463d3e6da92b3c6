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

} // namespace korvana::test
