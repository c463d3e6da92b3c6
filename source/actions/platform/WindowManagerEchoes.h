#pragma once

namespace korvana
{

/** Keeps the window manager's repeated word about a window from closing its menus.

    A window manager tells a framed window where it is with a synthetic
    ConfigureNotify, and some (Openbox) send one again at every click on the window,
    although nothing moved. JUCE takes any ConfigureNotify of a window with a native
    title bar for a drag of that title bar and closes the window's open menu: a click
    on "File" opened the menu and closed it again at once. This drops a synthetic
    ConfigureNotify that repeats the last one for the same window, with no real
    change of size between them, before JUCE reads it; every other event passes.

    install() hooks JUCE's X connection once (message thread; nothing without X). */
class WindowManagerEchoes
{
public:
    static void install();

    /** Whether this synthetic notice (window, root position, size) repeats the last
        one for the window; remembers it. A real change of the window's size since
        (realSize) makes the next notice new. Exposed for tests. */
    static bool repeatsLastNotice(unsigned long window, int x, int y, int width, int height);
    static void realSize(unsigned long window, int width, int height);
};

} // namespace korvana
