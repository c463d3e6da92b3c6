/*
 * Renders a notification picture into an image once for each icon and pixel size, then hands back
 * the stored copy on later calls. The map key is the icon's integer value together with the width
 * and height, and the whole map is emptied once it holds maxImages entries.
 */
#include "feedback/NotificationIconCache.h"

#include "feedback/NotificationIconArt.h"

namespace korvana
{

juce::Image NotificationIconCache::getImage(NotificationIcon icon, int pixelWidth, int pixelHeight)
{
    if (icon == NotificationIcon::none || pixelWidth <= 0 || pixelHeight <= 0)
        return {};

    const auto key = std::make_tuple(static_cast<int>(icon), pixelWidth, pixelHeight);
    if (const auto found = images.find(key); found != images.end())
        return found->second;

    // Only new keys reach this point, and emptying the whole map means every size drawn before is
    // drawn again on its next request.
    if (images.size() >= maxImages)
        images.clear();

    // The image is cleared to transparent (last argument true), so whatever the art leaves
    // untouched stays see-through.
    juce::Image image(juce::Image::ARGB, pixelWidth, pixelHeight, true);
    {
        // The braces end the Graphics context before the image is stored and returned, so drawing
        // has finished by then.
        juce::Graphics g(image);
        NotificationIconArt::draw(g, icon,
                                  juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(pixelWidth),
                                                         static_cast<float>(pixelHeight)));
    }
    images.emplace(key, image);
    return image;
}

} // namespace korvana
