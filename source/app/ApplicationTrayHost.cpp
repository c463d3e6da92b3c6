#include "app/ApplicationTrayHost.h"

#include "actions/SystemEvents.h"
#include "app/KorvanaApplication.h"

namespace korvana
{

ApplicationTrayHost::ApplicationTrayHost(KorvanaApplication& applicationToUse)
    : application(applicationToUse)
{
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
    return systemEvents != nullptr && systemEvents->areActionsDisabled();
}

void ApplicationTrayHost::quit()
{
    application.systemRequestedQuit();
}

void ApplicationTrayHost::changeListenerCallback(juce::ChangeBroadcaster*)
{
    application.trayIconMoved();
}

} // namespace korvana
