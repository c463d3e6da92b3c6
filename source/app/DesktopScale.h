#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** Follows the desktop's scale on X11, wherever the desktop states it. JUCE reads
    the XSettings scale (Gdk/WindowScalingFactor) itself; GDK_SCALE in the
    environment and Xft.dpi in the X resources (what xrdb sets, 192 for 2x) it does
    not. When JUCE found no scale above 1, the scale one of those gives becomes the
    program's global scale factor. */
class DesktopScale
{
public:
    /** The scale the desktop asks for. gdkScale: GDK_SCALE (whole numbers only, as
        GTK reads it); resources: the X resource database's text; toolkitScale: what
        JUCE found. Returns 1 when nothing asks for more than JUCE applies. */
    static double choose(const juce::String& gdkScale, const juce::String& resources,
                         double toolkitScale);

    /** Xft.dpi from the resource database's text, or 0. */
    static double readXftDpi(const juce::String& resources);

    /** Reads GDK_SCALE and the X resources and sets the global scale factor; the
        factor set (1 when left alone). Before the first window. */
    static double apply();
};

} // namespace korvana
