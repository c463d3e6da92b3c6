#pragma once

#include <juce_core/juce_core.h>

namespace korvana
{

/** What the executor needs from the application. All three are called on the
    "Gesture Handler" thread; an implementation hands anything that touches
    windows or the document over to the message thread. */
class SystemEventsHost
{
public:
    virtual ~SystemEventsHost() = default;

    /** The disabled state changed: refresh the command states and the window title. */
    virtual void applicationCommandListChanged() = 0;

    /** Called for every gesture event: show the click-for-options hint if it is due. */
    virtual void showClickForOptionsOnce() = 0;

    /** A launchFile binding fired: open the document in the program, or open the
        file or start the application with the system. The default opens it with the
        desktop's opener through Launcher (an argument list, never a shell, detached);
        the application overrides it to open its own documents itself first. */
    virtual void openOrLaunchFile(const juce::String& path);
};

} // namespace korvana
