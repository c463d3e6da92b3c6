/*
 * Picks a global scale factor from GDK_SCALE or the Xft.dpi X resource when JUCE's primary display
 * reports no scale above 1. choose works only on the strings it is given; apply gathers them from
 * the environment and a short-lived X connection.
 */
#include "app/DesktopScale.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace korvana
{

double DesktopScale::readXftDpi(const juce::String& resources)
{
    for (const auto& line : juce::StringArray::fromLines(resources))
    {
        const auto trimmed = line.trim();
        if (!trimmed.startsWith("Xft.dpi"))
            continue;
        const auto value = trimmed.fromFirstOccurrenceOf(":", false, false).trim();
        // The key before the colon must be exactly Xft.dpi, and the value must be digits and dots:
        // "Xft.dpi:\t192" gives 192.
        if (trimmed.upToFirstOccurrenceOf(":", false, false).trim() == "Xft.dpi" &&
            value.containsOnly("0123456789.") && value.isNotEmpty())
            return value.getDoubleValue();
    }
    return 0.0;
}

double DesktopScale::choose(const juce::String& gdkScale, const juce::String& resources,
                            double toolkitScale)
{
    // A scale JUCE already applies is not multiplied a second time.
    if (toolkitScale > 1.0)
        return 1.0; // JUCE follows the desktop already

    double wanted = 1.0;
    const auto gdk = gdkScale.trim();
    // "2" gives 2 and "9" is clamped to 4. "1.5" fails the digit test and falls through to
    // Xft.dpi.
    if (gdk.isNotEmpty() && gdk.containsOnly("0123456789"))
        wanted = juce::jlimit(1, 4, gdk.getIntValue());
    else if (const auto dpi = readXftDpi(resources); dpi > 0.0)
        // In quarter steps, as desktops offer it: 120 dpi is 1.25, 144 is 1.5.
        wanted = juce::jlimit(1.0, 4.0, std::round(dpi / 96.0 * 4.0) / 4.0);
    return wanted;
}

double DesktopScale::apply()
{
    auto& desktop = juce::Desktop::getInstance();
    const auto* primary = desktop.getDisplays().getPrimaryDisplay();
    const double toolkitScale = primary != nullptr ? primary->scale : 1.0;

    juce::String resources;
    // With no X display the resources stay empty, and only GDK_SCALE can ask for a scale.
    if (auto* display = XOpenDisplay(nullptr))
    {
        if (const char* text = XResourceManagerString(display))
            resources = juce::String::fromUTF8(text);
        XCloseDisplay(display);
    }
    const char* gdk = std::getenv("GDK_SCALE");
    const double scale = choose(gdk != nullptr ? gdk : "", resources, toolkitScale);
    if (scale != 1.0)
        desktop.setGlobalScaleFactor(float(scale));
    return scale;
}

} // namespace korvana
