// Kept apart from JUCE's GUI headers: Xlib's macros clash with JUCE's names.
#include "ScreenCapture.h"

#include "TestScreenshots.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace korvana::test
{

// Opens a fresh X connection for each call, reads the root window's pixels in the area and copies
// them into an RGB JUCE image; an empty area means the whole screen. The result is an invalid
// image when no display opens, the area lies wholly off screen or XGetImage fails.
juce::Image captureScreen(juce::Rectangle<int> area)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return {};

    const auto root = DefaultRootWindow(display);
    const int screen = DefaultScreen(display);
    const juce::Rectangle<int> whole(0, 0, DisplayWidth(display, screen),
                                     DisplayHeight(display, screen));
    // Only what lies on the screen: X refuses to read beyond it (and Xlib's default
    // error handler would end the test).
    area = area.isEmpty() ? whole : area.getIntersection(whole);
    // For example, (-50, -50, 40, 40) on a 1920 x 1080 screen intersects to nothing, so nothing is
    // read and the connection is still closed.
    if (area.isEmpty())
    {
        XCloseDisplay(display);
        return {};
    }

    juce::Image image;
    if (auto* x = XGetImage(display, root, area.getX(), area.getY(), (unsigned)area.getWidth(),
                            (unsigned)area.getHeight(), AllPlanes, ZPixmap))
    {
        image = juce::Image(juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int xx = 0; xx < area.getWidth(); ++xx)
            {
                // The shifts take red from bits 16-23, green from 8-15 and blue from 0-7 of each
                // pixel value.
                const auto p = XGetPixel(x, xx, y);
                pixels.setPixelColour(xx, y,
                                      juce::Colour(juce::uint8((p >> 16) & 0xff),
                                                   juce::uint8((p >> 8) & 0xff),
                                                   juce::uint8(p & 0xff)));
            }
        XDestroyImage(x);
    }
    XCloseDisplay(display);
    return image;
}

bool saveScreenshot(const juce::String& name, juce::Rectangle<int> area)
{
    const auto image = captureScreen(area);
    // Nothing is written when the capture is invalid; otherwise the result is that of the image
    // overload of saveScreenshot.
    return image.isValid() && saveScreenshot(image, name + ".png");
}

} // namespace korvana::test
