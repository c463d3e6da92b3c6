#include "document/DocumentHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

void DocumentHost::showWarningBox(const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, title, message,
                                           juce::translate("OK"));
}

} // namespace korvana
