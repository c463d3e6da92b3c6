#pragma once

#include "actions/platform/InputGate.h"
#include "document/KorvanaDocument.h"

#include <functional>
#include <memory>

namespace Leap
{
class Controller;
}

namespace korvana
{

class ApplicationProfilesComponent;
class DemoSession;
class KorvanaDialog;
class NewFromTemplate;
class ProfileFollower;

/** The everyday conveniences around the open document, made and held together:
    "New from Template", the demo without a controller and the profiles that
    follow the focused program. Message thread. */
class EverydayUse
{
public:
    struct Services
    {
        /** The open document, and the one way to replace it. */
        std::function<KorvanaDocument*()> document;
        std::function<void(std::unique_ptr<KorvanaDocument>)> setDocument;
        DocumentHost* documentHost = nullptr;
        /** The main window (dialogs are centred on it) and how the program marks
            a window of its own. */
        juce::Component* mainWindow = nullptr;
        int dialogButtons = 0;
        std::function<void(KorvanaDialog&)> prepareWindow;
        /** The controller the demo plays through, and how the tracking service's
            source comes back after it. */
        Leap::Controller* controller = nullptr;
        std::function<void()> restoreLiveSource;
        /** The switch of the input gate in front of the executor's input. */
        InputGate::Switch inputOpen;
        /** Menus must re-read their commands (the demo started or ended). */
        std::function<void()> commandStatusChanged;
        /** For the notification window of a profile switch. */
        std::function<void(void*)> liftWindow;
        std::function<bool()> showNotices;
        /** Sets the tray icon's tooltip. */
        std::function<void(const juce::String&)> setToolTip;
        /** Where the rules of the profiles per application are stored. */
        juce::PropertySet* settings = nullptr;
    };

    explicit EverydayUse(Services services);
    ~EverydayUse();

    NewFromTemplate& getTemplates() noexcept { return *templates; }
    DemoSession& getDemo() noexcept { return *demo; }
    ProfileFollower& getProfileFollower() noexcept { return *follower; }
    /** The window of the rules ("Application Profiles"). */
    KorvanaDialog& getProfilesDialog() noexcept { return *profilesDialog; }

    /** Shows the rules, as stored. */
    void showApplicationProfiles();

    /** Starts the demo unless it plays (a second `korvana --demo`). */
    void startDemo();
    /** The open document was replaced. */
    void documentReplaced();
    /** The document's state may have changed (saved, changed, undone): looked at
        once, after the change is over. */
    void documentStateMayHaveChanged();

private:
    Services services;
    std::unique_ptr<ProfileFollower> follower;
    std::unique_ptr<NewFromTemplate> templates;
    std::unique_ptr<DemoSession> demo;
    ApplicationProfilesComponent* profilesPanel = nullptr; // inside profilesDialog
    std::unique_ptr<KorvanaDialog> profilesDialog;
    bool statePending = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace korvana
