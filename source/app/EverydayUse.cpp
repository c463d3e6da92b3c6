/*
 * Builds four helpers around the open document from one Services bundle, giving each only the
 * callbacks and pointers it needs: the profile follower, the "Application Profiles" dialog whose
 * panel feeds its rules to the follower, the template chooser and the demo session. The follower
 * is made first because the panel's apply callback and its first load call into it. The destructor
 * tears the demo down first and clears a shared alive flag, so queued state checks do nothing once
 * the object is gone. Document-state notifications are merged so the follower is told once per
 * burst of changes.
 */
#include "app/EverydayUse.h"

#include "app/ActiveWindowWatcher.h"
#include "app/DemoSession.h"
#include "app/NewFromTemplate.h"
#include "app/ProfileFollower.h"
#include "app/ResourceLocations.h"
#include "editors/ApplicationProfilesComponent.h"
#include "editors/KorvanaDialog.h"

namespace korvana
{

EverydayUse::EverydayUse(Services s)
    : services(std::move(s))
{
    ProfileFollower::Options following;
    following.document = services.document;
    following.replaceDocument = services.setDocument;
    following.documentHost = services.documentHost;
    following.liftWindow = services.liftWindow;
    following.showNotices = services.showNotices;
    following.setToolTip = services.setToolTip;
    follower = std::make_unique<ProfileFollower>(std::move(following));

    ApplicationProfilesComponent::Services rules;
    rules.settings = services.settings;
    rules.apply = [this](const ApplicationProfiles& profiles) { follower->setProfiles(profiles); };
    rules.seesEveryWindow = ActiveWindowWatcher::seesEveryWindow();
    // The panel is handed to the dialog; profilesPanel is kept only so load() can be called on it
    // later.
    profilesPanel = new ApplicationProfilesComponent(std::move(rules));
    profilesPanel->setSize(460, 560);
    profilesDialog = std::make_unique<KorvanaDialog>(profilesPanel, services.mainWindow, 0, 0,
                                                     services.dialogButtons);
    profilesDialog->setName(juce::translate("Application Profiles"));
    // Without a settings store nothing is loaded, so the follower gets no stored rules at
    // construction.
    if (services.settings != nullptr)
        profilesPanel->load(); // the stored rules reach the follower

    const ResourceLocations resources;
    NewFromTemplate::Services chooser;
    chooser.folder = resources.getTemplatesFolder();
    chooser.currentDocument = services.document;
    chooser.setDocument = services.setDocument;
    chooser.host = services.documentHost;
    chooser.relativeTo = services.mainWindow;
    chooser.dialogButtons = services.dialogButtons;
    templates = std::make_unique<NewFromTemplate>(std::move(chooser));

    DemoSession::Options playing;
    playing.player.controller = services.controller;
    playing.player.restoreLiveSource = services.restoreLiveSource;
    playing.player.inputOpen = services.inputOpen;
    const auto folder = resources.getDemoFolder();
    // Each recording name becomes a file in the demo folder; whether the file exists is not
    // checked here.
    for (const auto& name : DemoPlayer::getRecordingNames())
        playing.player.recordings.add(folder.getChildFile(name));
    playing.player.stateChanged = services.commandStatusChanged;
    playing.owner = services.mainWindow;
    playing.prepareWindow = services.prepareWindow;
    playing.warn = [](const juce::String& title, const juce::String& message) {
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, title,
                                               message);
    };
    demo = std::make_unique<DemoSession>(std::move(playing));
}

EverydayUse::~EverydayUse()
{
    *alive = false;
    demo = nullptr; // before the controller it plays through
    templates = nullptr;
    profilesDialog = nullptr;
    follower = nullptr;
}

void EverydayUse::showApplicationProfiles()
{
    // Loads again on each showing so the panel reflects what is stored now; as at construction,
    // the load passes the rules on to the follower.
    if (services.settings != nullptr)
        profilesPanel->load();
    profilesDialog->setVisible(true);
    profilesDialog->toFront(true);
}

void EverydayUse::startDemo()
{
    // A start request while the demo plays is ignored rather than restarting it.
    if (!demo->isRunning())
        demo->start();
}

void EverydayUse::documentReplaced()
{
    follower->documentReplaced();
}

void EverydayUse::documentStateMayHaveChanged()
{
    // std::exchange returns the old value: if a check is already queued this call adds nothing, so
    // three changes in one handler give one queued check.
    if (std::exchange(statePending, true))
        return;
    juce::MessageManager::callAsync(
        [this, stillAlive = alive]
        {
            if (!*stillAlive)
                return;
            // Cleared before the follower runs, so a change it causes queues a fresh check instead
            // of being lost.
            statePending = false;
            follower->documentStateChanged();
        });
}

} // namespace korvana
