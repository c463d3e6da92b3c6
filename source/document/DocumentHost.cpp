#include "document/DocumentHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

void DocumentHost::showWarningBox(const juce::String& title, const juce::String& message)
{
    // Without a screen (a headless run) there is nowhere to show it, and JUCE's alert
    // window cannot lay itself out.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;

    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, title, message,
                                           juce::translate("OK"));
}

} // namespace korvana
