#pragma once

#include "feedback/NotificationIcon.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <tuple>

namespace korvana
{

/** The notification pictures as images, each drawn once per pixel size and then
    kept, so that a window's paint is a plain image copy. Shared by all windows
    through juce::SharedResourcePointer; message thread only. */
class NotificationIconCache
{
public:
    /** The picture drawn to fill an image of this many pixels (a null image for
        none or an empty size). */
    juce::Image getImage(NotificationIcon icon, int pixelWidth, int pixelHeight);

    int getNumImages() const noexcept { return static_cast<int>(images.size()); }

private:
    // More sizes than this means displays of many scales came and went; start over.
    static constexpr size_t maxImages = 256;

    std::map<std::tuple<int, int, int>, juce::Image> images;
};

} // namespace korvana
