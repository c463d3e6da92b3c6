// JUCE's X11 declarations are only there when asked for before its first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "actions/platform/WindowSystemFlush.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

void flushWindowSystem()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    juce::X11Symbols::getInstance()->xFlush(windowSystem->getDisplay());
}

} // namespace korvana
