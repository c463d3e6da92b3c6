/*
 * Maps each command id to its effect on the application's document, dialogs, settings and system
 * events, and reports from the same state whether a command is active or ticked, so the menus
 * follow what perform changes. Both methods fetch their parts from the application on every call,
 * and most cases test a part for null before using it. Global hotkey ids reach hotKeyPressed,
 * which toggles the actions or changes a hand's mode. Command-line action names are turned into
 * hotkey ids and go through the application.
 */
#include "app/ApplicationCommands.h"

#include "actions/HotKeyRegistry.h"
#include "actions/SystemEvents.h"
#include "app/ApplicationDialogs.h"
#include "app/ApplicationPreferences.h"
#include "app/CommandCatalogue.h"
#include "app/CommandIds.h"
#include "app/DemoSession.h"
#include "app/DesktopInput.h"
#include "app/EverydayUse.h"
#include "app/HelpLinks.h"
#include "app/KorvanaApplication.h"
#include "app/MainWindow.h"
#include "app/NewFromTemplate.h"
#include "document/KorvanaDocument.h"
#include "tracking/LeapHandler.h"

namespace korvana
{

ApplicationCommands::ApplicationCommands(KorvanaApplication& app)
    : application(app)
{
}

void ApplicationCommands::getCommandInfo(juce::CommandID id,
                                         juce::ApplicationCommandInfo& info) const
{
    auto& app = application;
    auto* dialogs = app.getDialogs();
    auto* preferences = app.getPreferences();
    auto* document = app.getDocument();
    auto* systemEvents = app.getSystemEvents();
    auto* mainWindow = app.getMainWindow();
    auto* everyday = app.getEverydayUse();
    // Names, keys and menu placement come from the catalogue. An id it does not describe makes
    // this return at once, leaving info untouched. The repository host name goes in empty when
    // there are no dialogs.
    if (!CommandCatalogue::describe(id, info, app.getMenuNames(),
                                    dialogs != nullptr
                                        ? dialogs->getHelpLinks().getConfigRepositoryHostName()
                                        : juce::String()))
        return;

    auto* settings = preferences != nullptr ? &preferences->getSettings() : nullptr;
    auto* undo = document != nullptr ? &document->getUndoManager() : nullptr;
    switch (id)
    {
    case CommandIds::save:
        info.setActive(document != nullptr && document->hasChangedSinceSaved());
        break;
    case CommandIds::disableActions:
        info.setTicked(systemEvents != nullptr && systemEvents->areActionsDisabled());
        break;
    case CommandIds::launchAtLogin:
        info.setTicked(app.getLoginItem().isLoginItem());
        break;
    case CommandIds::openLastDocumentAtLaunch:
        // Same key and false default as the toggle in perform, so the tick shows the value that
        // the next toggle inverts.
        info.setTicked(settings != nullptr &&
                       settings->getBoolValue("openLastFileAtStartup", false));
        break;
    case CommandIds::undo:
        info.setActive(undo != nullptr && undo->canUndo());
        break;
    case CommandIds::redo:
        info.setActive(undo != nullptr && undo->canRedo());
        break;
    case CommandIds::showConfigurationWindow:
        info.setTicked(app.isMainWindowVisible());
        break;
    case CommandIds::showNotificationHud:
        // Defaults to true, as in perform, so a missing value reads as shown.
        info.setTicked(settings != nullptr && settings->getBoolValue("showNotificationHud", true));
        break;
    case CommandIds::showGestureHighlights:
        // Ticked while there is no main window.
        info.setTicked(mainWindow == nullptr || mainWindow->areHighlightsVisible());
        break;
    case CommandIds::tryWithoutController:
        info.setTicked(everyday != nullptr && everyday->getDemo().isRunning());
        break;
    default:
        break;
    }
}

bool ApplicationCommands::perform(juce::CommandID id)
{
    auto& app = application;
    auto* dialogs = app.getDialogs();
    auto* preferences = app.getPreferences();
    auto* document = app.getDocument();
    auto* systemEvents = app.getSystemEvents();
    auto* mainWindow = app.getMainWindow();
    auto* settings = preferences != nullptr ? &preferences->getSettings() : nullptr;
    switch (id)
    {
    case CommandIds::about:
        if (dialogs != nullptr)
            dialogs->showAbout();
        break;
    case CommandIds::preferences:
        if (dialogs != nullptr)
            dialogs->showPreferences();
        break;
    case CommandIds::newDocument:
        // Replaces the document only when the save prompt ends in savedOk. Cancelling keeps the
        // current document and its changes.
        if (document != nullptr &&
            document->saveIfNeededAndUserAgrees() == juce::FileBasedDocument::savedOk)
            app.setDocument(std::make_unique<KorvanaDocument>(juce::translate("untitled"), &app));
        break;
    case CommandIds::newFromTemplate:
        app.getEverydayUse()->getTemplates().show();
        break;
    case CommandIds::open:
        if (document != nullptr &&
            document->saveIfNeededAndUserAgrees() == juce::FileBasedDocument::savedOk)
        {
            // The new document is loaded before it replaces anything. If the user cancels the file
            // chooser or loading fails, it is destroyed here and the current document stays.
            auto chosen = std::make_unique<KorvanaDocument>(juce::translate("untitled"), &app);
            if (chosen->loadFromUserSpecifiedFile(true))
                app.setDocument(std::move(chosen));
        }
        break;
    case CommandIds::save:
        // Asks for a file when the document has none, and shows a message if saving fails.
        if (document != nullptr)
            document->save(true, true);
        break;
    case CommandIds::saveAs:
        if (document != nullptr)
            document->saveAsInteractive(true);
        break;
    case CommandIds::documentSettings:
        if (dialogs != nullptr)
            dialogs->showDocumentSettings();
        break;
    case CommandIds::disableActions:
        if (systemEvents != nullptr)
            systemEvents->toggleActionsDisabled();
        // Called whether or not systemEvents exists, so the command states are refreshed either
        // way.
        app.applicationCommandListChanged();
        break;
    case CommandIds::switchActions:
        if (document != nullptr)
            document->switchActions();
        break;
    case CommandIds::reconnectInput:
        if (auto* input = app.getDesktopInput())
            input->reconnect();
        break;
    case CommandIds::launchAtLogin:
        app.getLoginItem().setLoginItem(!app.getLoginItem().isLoginItem());
        app.commandStatusChanged();
        break;
    case CommandIds::openLastDocumentAtLaunch:
        if (settings != nullptr)
            settings->setValue("openLastFileAtStartup",
                               !settings->getBoolValue("openLastFileAtStartup", false));
        break;
    case CommandIds::exit:
        app.systemRequestedQuit();
        break;
    case CommandIds::undo:
        if (document != nullptr)
            document->getUndoManager().undo();
        break;
    case CommandIds::redo:
        if (document != nullptr)
            document->getUndoManager().redo();
        break;
    case CommandIds::showConfigurationWindow:
        app.toggleMainWindow();
        break;
    case CommandIds::showNotificationHud:
        // Both parts are required, so the stored flag and the live display flip together: a stored
        // true becomes false, and the system events get the same value.
        if (systemEvents != nullptr && settings != nullptr)
        {
            const bool show = !settings->getBoolValue("showNotificationHud", true);
            settings->setValue("showNotificationHud", show);
            systemEvents->setShowNotificationHud(show);
        }
        break;
    case CommandIds::showGestureHighlights:
        if (mainWindow != nullptr)
            mainWindow->setHighlightsVisible(!mainWindow->areHighlightsVisible());
        app.commandStatusChanged();
        break;
    case CommandIds::resetInformationDialogs:
        if (settings != nullptr)
        {
            // The keys are removed rather than set, so later reads fall back to their defaults.
            settings->removeValue("winampInfoShowed");
            settings->removeValue("windowsMediaPlayerInfoShowed");
        }
        break;
    case CommandIds::help:
        app.showHelp();
        break;
    case CommandIds::releaseNotes:
        if (dialogs != nullptr)
            dialogs->showReleaseNotes();
        break;
    case CommandIds::tryWithoutController:
        app.getEverydayUse()->getDemo().toggle();
        break;
    case CommandIds::configRepository:
    case CommandIds::tutorialVideos:
    case CommandIds::website:
    case CommandIds::reportIssue:
    case CommandIds::upgrade:
    case CommandIds::simplerVersion:
        // These six ids share one path: the help links open the page for the id, with the stored
        // feed URL, or an empty string when there are no settings.
        if (dialogs != nullptr)
            dialogs->getHelpLinks().openCommand(
                id, settings != nullptr ? settings->getValue(HelpLinks::crossPromotionFeedUrlKey)
                                        : juce::String());
        break;
    default:
        // Any id not listed above does nothing and returns false.
        return false;
    }
    return true;
}

void ApplicationCommands::hotKeyPressed(int id)
{
    // Handled before the tracker lookup, so switching the actions works even without a leap
    // handler.
    if (id == 1)
    {
        application.toggleActionsDisabled();
        return;
    }
    auto* leapHandler = application.getLeapHandler();
    if (leapHandler == nullptr)
        return;
    // The first argument picks the hand: 1 for ids 2 to 4, and 2 for ids 5 to 7. Within each group
    // of three, the ids set SteeringStabilization, set TriggerStabilization or toggle the mode.
    switch (id)
    {
    case 2:
        leapHandler->activateMode(1, GestureMode::SteeringStabilization);
        break;
    case 3:
        leapHandler->activateMode(1, GestureMode::TriggerStabilization);
        break;
    case 4:
        leapHandler->toggleMode(1);
        break;
    case 5:
        leapHandler->activateMode(2, GestureMode::SteeringStabilization);
        break;
    case 6:
        leapHandler->activateMode(2, GestureMode::TriggerStabilization);
        break;
    case 7:
        leapHandler->toggleMode(2);
        break;
    default:
        break;
    }
}

void ApplicationCommands::performAction(const juce::String& name)
{
    // A name with a hotkey id (0 means none) runs as if that hotkey were pressed, through the
    // application. Otherwise only the name demo does anything, and only when the everyday parts
    // exist.
    if (const auto id = getHotKeyIdForActionName(name); id != 0)
        application.hotKeyPressed(id);
    else if (auto* everyday = application.getEverydayUse(); name == "demo" && everyday != nullptr)
        everyday->startDemo();
}

} // namespace korvana
