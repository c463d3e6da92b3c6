/*
 * Relays the tray icon's requests to KorvanaApplication and keeps the tray up to date. Menu
 * commands go straight to the application. A component listener on the followed main window turns
 * its visibility changes into stateChanged(), which asks the tray, when there is one, to rebuild
 * from this host. The window pointer is dropped when the window is deleted, so the destructor only
 * unhooks a window that still exists.
 */
#include "app/ApplicationTrayHost.h"

#include "actions/SystemEvents.h"
#include "app/KorvanaApplication.h"
#include "app/SysTray.h"

namespace korvana
{

ApplicationTrayHost::ApplicationTrayHost(KorvanaApplication& applicationToUse)
    : application(applicationToUse)
{
}

ApplicationTrayHost::~ApplicationTrayHost()
{
    if (mainWindow != nullptr)
        mainWindow->removeComponentListener(this);
}

void ApplicationTrayHost::showMainWindow()
{
    application.showMainWindow();
}

void ApplicationTrayHost::toggleMainWindow()
{
    application.toggleMainWindow();
}

bool ApplicationTrayHost::isMainWindowVisible()
{
    return application.isMainWindowVisible();
}

void ApplicationTrayHost::toggleActionsDisabled()
{
    application.toggleActionsDisabled();
}

bool ApplicationTrayHost::areActionsDisabled()
{
    auto* systemEvents = application.getSystemEvents();
    // Without a SystemEvents object, actions are reported as enabled.
    return systemEvents != nullptr && systemEvents->areActionsDisabled();
}

void ApplicationTrayHost::quit()
{
    application.systemRequestedQuit();
}

void ApplicationTrayHost::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // Every broadcaster this listens to is taken as the tray icon having moved.
    application.trayIconMoved();
}

void ApplicationTrayHost::followMainWindow(juce::Component& window)
{
    // Unhooking the previous window first means at most one window sends visibility changes here.
    if (mainWindow != nullptr)
        mainWindow->removeComponentListener(this);
    mainWindow = &window;
    mainWindow->addComponentListener(this);
    // Called at once so the tray reflects the new window's current visibility without waiting for
    // a change.
    stateChanged();
}

void ApplicationTrayHost::stateChanged()
{
    if (auto* tray = application.getSysTray())
        tray->hostChanged();
}

void ApplicationTrayHost::componentVisibilityChanged(juce::Component&)
{
    stateChanged();
}

void ApplicationTrayHost::componentBeingDeleted(juce::Component& window)
{
    window.removeComponentListener(this);
    if (mainWindow == &window)
        mainWindow = nullptr;
}

} // namespace korvana
