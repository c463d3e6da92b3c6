// JUCE's X11 declarations are only there when asked for before its first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "actions/platform/NativeWindowOrigin.h"

#include "actions/platform/QueuedWindowEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

std::optional<juce::Point<int>> nativeWindowOrigin(void* nativeHandle)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (nativeHandle == nullptr || windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return std::nullopt;

    auto* display = windowSystem->getDisplay();
    auto* x = juce::X11Symbols::getInstance();
    const auto window = (::Window)(juce::pointer_sized_uint)nativeHandle;
    ::Window child = 0;
    int rootX = 0, rootY = 0;
    bool found = false;
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        // Errors (a window already destroyed) go to JUCE's handler, which ignores them.
        found = x->xTranslateCoordinates(display, window, x->xDefaultRootWindow(display), 0, 0,
                                         &rootX, &rootY, &child) != 0;
    }
    // Waiting for the reply read the events that came before it off the socket.
    QueuedWindowEvents::handleSoon();
    if (!found)
        return std::nullopt;
    return juce::Point<int>(rootX, rootY);
}

} // namespace korvana
