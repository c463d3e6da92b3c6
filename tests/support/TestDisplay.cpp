// Kept apart from JUCE's headers: Xlib's macros clash with JUCE's names.
#include "TestDisplay.h"

#include <X11/Xlib.h>

#include <initializer_list>

namespace korvana::test
{

namespace
{
bool displayFound = false;
}

bool hasTestDisplay()
{
    return displayFound;
}

void prepareTestDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    displayFound = true;

    for (const char* name :
         {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
          "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
          "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"})
        XInternAtom(display, name, False);

    XSync(display, False);
    // The connection stays open: an X server without other clients resets when the
    // last one leaves, and a reset forgets every atom created since it started.
    static Display* keptOpen = nullptr;
    if (keptOpen == nullptr)
        keptOpen = display;
    else
        XCloseDisplay(display);
}

} // namespace korvana::test
