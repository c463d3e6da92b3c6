// JUCE's X11 declarations are only there when asked for before its first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "actions/platform/JuceEventConversion.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Last: Xlib's extension interface, which declares the event-conversion hook.
#include <X11/Xlibint.h>

namespace korvana
{

JuceEventConversion::Converter JuceEventConversion::hook(int eventType, Converter ours)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return nullptr;
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    const auto previous = XESetWireToEvent(display, eventType, ours);
    return previous != nullptr ? previous : _XWireToEvent;
}

} // namespace korvana
