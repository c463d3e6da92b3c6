#include "actions/platform/X11HeldModifiers.h"

#include <X11/Xlib.h>

#include <memory>
#include <mutex>

namespace korvana
{

namespace
{
struct Connection
{
    Connection()
        : display(XOpenDisplay(nullptr))
    {
    }
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::mutex mutex;
    Display* display;
};
} // namespace

int X11HeldModifiers::query()
{
    static Connection connection;
    const std::lock_guard<std::mutex> guard(connection.mutex);
    if (connection.display == nullptr)
        return 0;

    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // The mask is valid even when the pointer is on another screen.
    XQueryPointer(connection.display, DefaultRootWindow(connection.display), &root, &child, &rootX,
                  &rootY, &x, &y, &mask);

    int modifiers = 0;
    if ((mask & ShiftMask) != 0)
        modifiers |= 1;
    if ((mask & ControlMask) != 0)
        modifiers |= 2;
    if ((mask & Mod1Mask) != 0)
        modifiers |= 4;
    if ((mask & Mod4Mask) != 0)
        modifiers |= 8;
    return modifiers;
}

} // namespace korvana
