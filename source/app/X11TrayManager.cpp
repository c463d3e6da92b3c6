/*
 * Asks the X server which window owns the default screen's tray selection, such as
 * "_NET_SYSTEM_TRAY_S0" for screen 0, and closes its own connection before returning.
 */
#include "app/X11TrayManager.h"

#include <X11/Xlib.h>

#include <string>

namespace korvana
{

unsigned long X11TrayManager::findOwner()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;

    const auto name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.c_str(), False);
    // An unowned selection gives None, which is returned as 0.
    const Window owner = selection == None ? None : XGetSelectionOwner(display, selection);
    XCloseDisplay(display);
    return owner;
}

} // namespace korvana
