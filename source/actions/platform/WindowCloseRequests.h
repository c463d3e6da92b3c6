#pragma once

#include <functional>

namespace korvana
{

/** Lets the program answer a window manager's request to close a window whose own
    component would leave it unanswered.

    JUCE hands a close request (WM_DELETE_WINDOW, the title bar's close button) to
    the window's component, and windows JUCE makes for itself, its file chooser
    among them, do nothing with it: the close button did nothing.

    install() hooks JUCE's X connection once and sets the handler (message thread;
    nothing without X); it returns the handler it replaces. The handler is asked about every close request, with the request's window, on
    the thread that reads the connection (the message thread) and from inside Xlib:
    it must not talk to the X server, and posts what it does. A handler that answers
    true has taken the request and JUCE never sees it; false lets it pass. */
class WindowCloseRequests
{
public:
    using Handler = std::function<bool(unsigned long window)>;

    static Handler install(Handler handler);

    /** Whether a client message (type, format, first datum) is a close request;
        false before install(). Exposed for tests. */
    static bool isCloseRequest(unsigned long messageType, int format, long firstDatum);
};

} // namespace korvana
