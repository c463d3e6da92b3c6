#pragma once

// The X keycodes of key symbols on the test display: what xdotool presses for them.
// Include after gtest and JUCE: X's headers define names (None, Bool, KeyPress) that
// clash with theirs, and the two that matter here are taken back.

#include <X11/Xlib.h>
#include <X11/keysym.h>
#undef KeyPress
#undef KeyRelease

namespace korvana::test
{

/** The keycode that carries the key symbol in the display's keymap, 0 when none. */
inline unsigned int keycodeOf(KeySym sym)
{
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    const auto code = XKeysymToKeycode(display, sym);
    XCloseDisplay(display);
    return code;
}

} // namespace korvana::test
