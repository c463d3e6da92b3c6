// JUCE's X11 declarations are only there when asked for before its first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "actions/platform/WindowCloseRequests.h"

#include "actions/platform/JuceEventConversion.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Last: Xlib's extension interface, which declares the event-conversion hook.
#include <X11/Xlibint.h>

namespace korvana
{

namespace
{
struct CloseRequests
{
    WindowCloseRequests::Handler handler;
    Atom protocols = 0;
    Atom deleteWindow = 0;
    JuceEventConversion::Converter convert = nullptr;
};

/** Set once on the message thread, then read on it. */
CloseRequests& state()
{
    static CloseRequests requests;
    return requests;
}

Bool convertClientMessage(Display* display, XEvent* event, xEvent* wire)
{
    auto& requests = state();
    if (requests.convert == nullptr || !requests.convert(display, event, wire))
        return False;
    const auto& message = event->xclient;
    if (requests.handler != nullptr &&
        WindowCloseRequests::isCloseRequest(message.message_type, message.format,
                                            message.data.l[0]) &&
        requests.handler(message.window))
        return False; // taken: JUCE never reads it
    return True;
}
} // namespace

WindowCloseRequests::Handler WindowCloseRequests::install(Handler handler)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    auto& requests = state();
    if (display == nullptr)
        return {};
    std::swap(requests.handler, handler);
    if (requests.convert == nullptr)
    {
        {
            // Asked for now: no request may be made from inside the conversion.
            juce::XWindowSystemUtilities::ScopedXLock xLock;
            requests.protocols = XInternAtom(display, "WM_PROTOCOLS", False);
            requests.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        }
        requests.convert = JuceEventConversion::hook(ClientMessage, convertClientMessage);
    }
    return handler;
}

bool WindowCloseRequests::isCloseRequest(unsigned long messageType, int format, long firstDatum)
{
    const auto& requests = state();
    return requests.protocols != 0 && messageType == requests.protocols && format == 32 &&
           (Atom)firstDatum == requests.deleteWindow;
}

} // namespace korvana
