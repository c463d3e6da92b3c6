#pragma once

#include "app/SysTrayHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

class KorvanaApplication;

/** What the tray icon asks of the application, and where the hint bubbles learn
    that the icon moved. It tells the tray when the main window shows or hides, and
    when the application says that what the menu shows changed. Message thread. */
class ApplicationTrayHost : public SysTrayHost,
                            public juce::ChangeListener,
                            private juce::ComponentListener
{
public:
    explicit ApplicationTrayHost(KorvanaApplication& application);
    ~ApplicationTrayHost() override;

    void showMainWindow() override;
    void toggleMainWindow() override;
    bool isMainWindowVisible() override;
    void toggleActionsDisabled() override;
    bool areActionsDisabled() override;
    void quit() override;

    void changeListenerCallback(juce::ChangeBroadcaster*) override;

    /** The tray's menu follows this window's visibility (until the window goes). */
    void followMainWindow(juce::Component& window);
    /** Actions were switched on or off, or anything else the menu shows changed. */
    void stateChanged();

private:
    void componentVisibilityChanged(juce::Component&) override;
    void componentBeingDeleted(juce::Component&) override;

    KorvanaApplication& application;
    juce::Component* mainWindow = nullptr;

    JUCE_DECLARE_NON_COPYABLE(ApplicationTrayHost)
};

} // namespace korvana
