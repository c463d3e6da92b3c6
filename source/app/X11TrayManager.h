#pragma once

namespace korvana
{

/** The XEmbed system tray of the X display (the window that owns the selection
    _NET_SYSTEM_TRAY_S<screen>), which docks icons of the older kind. Kept apart from
    JUCE's headers: Xlib's macros clash with JUCE's names. */
class X11TrayManager
{
public:
    /** The tray manager window of the default screen, or 0 when there is none or no
        display. Opens its own short-lived display connection; any thread. */
    static unsigned long findOwner();
};

} // namespace korvana
