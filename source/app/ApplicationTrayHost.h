#pragma once

#include "app/SysTrayHost.h"

#include <juce_events/juce_events.h>

namespace korvana
{

class KorvanaApplication;

/** What the tray icon asks of the application, and where the hint bubbles learn
    that the icon moved. Message thread. */
class ApplicationTrayHost : public SysTrayHost, public juce::ChangeListener
{
public:
    explicit ApplicationTrayHost(KorvanaApplication& application);

    void showMainWindow() override;
    void toggleMainWindow() override;
    bool isMainWindowVisible() override;
    void toggleActionsDisabled() override;
    bool areActionsDisabled() override;
    void quit() override;

    void changeListenerCallback(juce::ChangeBroadcaster*) override;

private:
    KorvanaApplication& application;

    JUCE_DECLARE_NON_COPYABLE(ApplicationTrayHost)
};

} // namespace korvana
