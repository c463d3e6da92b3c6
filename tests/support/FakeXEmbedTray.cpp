// Kept apart from JUCE's headers: Xlib's macros clash with JUCE's names.
#include "FakeXEmbedTray.h"

#include <X11/Xlib.h>

#include <string>

namespace korvana::test
{
namespace
{
Display* asDisplay(void* d)
{
    return static_cast<Display*>(d);
}
} // namespace

FakeXEmbedTray::FakeXEmbedTray(int x, int y, int size)
    : iconSize(size)
{
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr)
        return;
    display = d;

    const int screen = DefaultScreen(d);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(d, screen);
    panel = XCreateWindow(d, RootWindow(d, screen), x, y, 8 * (unsigned)size, (unsigned)size, 0,
                          CopyFromParent, InputOutput, static_cast<Visual*>(nullptr),
                          CWOverrideRedirect | CWBackPixel, &attributes);
    // As a real tray does, the panel decides the size of what it holds: requests of
    // the docked window to move or resize itself come here.
    XSelectInput(d, panel, SubstructureRedirectMask);
    XMapRaised(d, panel);

    const auto selectionName = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    XSetSelectionOwner(d, XInternAtom(d, selectionName.c_str(), False), panel, CurrentTime);
    opcodeAtom = XInternAtom(d, "_NET_SYSTEM_TRAY_OPCODE", False);
    XSync(d, False);
}

FakeXEmbedTray::~FakeXEmbedTray()
{
    if (display == nullptr)
        return;
    // As a tray that quits: the server puts the docked icon (in the save-set) back on
    // the root window, then destroys the panel.
    XCloseDisplay(asDisplay(display));
}

unsigned long FakeXEmbedTray::dockPendingRequest()
{
    if (!isRunning())
        return 0;

    Display* d = asDisplay(display);
    unsigned long requested = 0;
    while (XPending(d) > 0)
    {
        XEvent event{};
        XNextEvent(d, &event);
        if (event.type == ClientMessage && event.xclient.message_type == opcodeAtom &&
            event.xclient.data.l[1] == 0 /* SYSTEM_TRAY_REQUEST_DOCK */)
            requested = (unsigned long)event.xclient.data.l[2];
        else if (event.type == ConfigureRequest)
            XMoveResizeWindow(d, event.xconfigurerequest.window, 0, 0, (unsigned)iconSize,
                              (unsigned)iconSize);
        else if (event.type == MapRequest)
            XMapWindow(d, event.xmaprequest.window);
    }
    if (requested == 0)
    {
        XFlush(d);
        return 0;
    }

    XAddToSaveSet(d, requested);
    XReparentWindow(d, requested, panel, 0, 0);
    XResizeWindow(d, requested, (unsigned)iconSize, (unsigned)iconSize);
    XMapRaised(d, requested);
    XSync(d, False);
    docked = requested;
    return requested;
}

} // namespace korvana::test
