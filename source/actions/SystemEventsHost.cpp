#include "actions/SystemEventsHost.h"

#include "actions/platform/Launcher.h"

namespace korvana
{

void SystemEventsHost::openOrLaunchFile(const juce::String& path)
{
    // Nothing visible happens when the file cannot be opened.
    Launcher().open(path);
}

} // namespace korvana
