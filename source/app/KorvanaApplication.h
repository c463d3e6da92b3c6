#pragma once

#include "actions/HotKeyListener.h"
#include "actions/SystemEventsHost.h"
#include "app/ApplicationCommands.h"
#include "app/HintBubble.h"
#include "app/InstanceChannel.h"
#include "app/LoginItem.h"
#include "document/DocumentHost.h"
#include "gestures/GestureHandler.h"
#include "gestures/GestureQueue.h"
#include "tracking/ControllerStateListener.h"
#include "tracking/leap/LiveStatus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace korvana
{

class ApplicationDialogs;
class ApplicationPreferences;
class ApplicationTrayHost;
class DesktopInput;
class DesktopNotifications;
class DialogWindowPolicy;
class ForegroundFollower;
class HintPresenter;
class HotKeyRegistry;
class KorvanaDocument;
class KorvanaLookAndFeel;
class LeapHandler;
class LeapHandlerModeControl;
class MainWindow;
class EverydayUse;
class SysTray;
class SystemEvents;
class TerminationWatcher;
class TooltipPresence;

/** The application object. It creates every long-lived part of the program in a
    fixed order, owns the current document and replaces it when another is opened,
    performs the commands, and takes everything down in a fixed order on quit: gesture
    processing stops, and everything held is released, before any window goes. */
class KorvanaApplication : public juce::JUCEApplication,
                           public juce::ApplicationCommandManagerListener,
                           public juce::MessageListener,
                           public HotKeyListener,
                           public ControllerStateListener,
                           public DocumentHost,
                           public SystemEventsHost
{
public:
    /** instanceLock: the lock of the instance socket when main() has taken it
        already (else it is taken at start-up). */
    explicit KorvanaApplication(std::unique_ptr<InstanceLock> instanceLock = nullptr);
    ~KorvanaApplication() override;

    /** The running application, or null (tests, tools). */
    static KorvanaApplication* getInstance();
    /** The command manager while the application runs, else null. */
    static juce::ApplicationCommandManager* getCommandManager();

    // JUCEApplication
    const juce::String getApplicationName() override { return "Korvana"; }
    const juce::String getApplicationVersion() override { return JUCE_APPLICATION_VERSION_STRING; }
    /** One instance per user runs; a second start hands its document over before the
        application object exists (see InstanceChannel). */
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted(const juce::String& commandLine) override;

    // ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform(const InvocationInfo& info) override;

    // ApplicationCommandManagerListener
    void applicationCommandInvoked(const juce::ApplicationCommandTarget::InvocationInfo&) override
    {
    }
    void applicationCommandListChanged() override;

    void handleMessage(const juce::Message& message) override;

    // HotKeyListener
    void hotKeyPressed(int id) override;

    // ControllerStateListener (the controller's thread)
    void controllerStateChanged(bool connected) override;

    // DocumentHost
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened(const juce::File& file) override;
    void commandStatusChanged() override;

    // SystemEventsHost (the "Gesture Handler" thread)
    void showClickForOptionsOnce() override;
    void openOrLaunchFile(const juce::String& path) override;

    static bool isDocumentFile(const juce::File& file);
    /** Asks to save the current document, then loads the file into a new document
        that replaces it. False when the user cancelled or the file is no document. */
    bool openDocument(const juce::File& file);
    void setDocument(std::unique_ptr<KorvanaDocument> newDocument);

    void showMainWindow();
    void toggleMainWindow();
    void showHelp();
    bool isMainWindowVisible() const;
    /** The executor's disabled state flips; titles and ticks follow. */
    void toggleActionsDisabled();
    /** Writes the preferences (with the key mappings) to their file. */
    void savePreferences();
    /** The tray icon moved: the hint bubbles that point at it follow. */
    void trayIconMoved();

    int getGuiLanguage();
    juce::String getGuiLanguageName();
    juce::Font getInterfaceFont(float height) const;

    // The parts, for the panels and the tests (null before initialise or after quit).
    ApplicationPreferences* getPreferences() const noexcept { return preferences.get(); }
    KorvanaDocument* getDocument() const noexcept { return document.get(); }
    SystemEvents* getSystemEvents() const noexcept { return systemEvents.get(); }
    LeapHandler* getLeapHandler() const noexcept { return leapHandler.get(); }
    MainWindow* getMainWindow() const noexcept { return mainWindow.get(); }
    HotKeyRegistry& getHotKeys() noexcept { return *hotKeys; }
    SysTray* getSysTray() const noexcept { return sysTray.get(); }
    LoginItem& getLoginItem() noexcept { return loginItem; }
    DesktopInput* getDesktopInput() const noexcept { return desktopInput.get(); }
    EverydayUse* getEverydayUse() const noexcept { return everyday.get(); }
    ApplicationDialogs* getDialogs() const noexcept { return dialogs.get(); }
    const juce::StringArray& getMenuNames() const noexcept { return menuNames; }
    /** The tooltip window while a window of the program is shown, else null. */
    juce::TooltipWindow* getTooltipWindow() const noexcept;

private:
    void loadTranslation();
    void createDialogs();
    void createDesktopInput();
    void connectToTrackingService();
    void createEverydayUse();
    void openFromCommandLine(const juce::StringArray& arguments, bool reportProblems);
    void refreshTitle();
    void stopGestureProcessing();

    std::unique_ptr<ApplicationPreferences> preferences;
    juce::StringArray menuNames;
    std::unique_ptr<KorvanaLookAndFeel> lookAndFeel;
    std::unique_ptr<DesktopInput> desktopInput; // outlives the executor that posts through it
    std::unique_ptr<SystemEvents> systemEvents;
    GestureQueue gestureQueue;
    GestureHandler gestureHandler{gestureQueue};
    std::unique_ptr<LeapHandler> leapHandler;
    /** How the connection to the tracking service stands, for the main window. */
    std::function<Leap::LiveStatus()> liveStatus;
    std::unique_ptr<LeapHandlerModeControl> modeControl;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<KorvanaDocument> document;
    std::unique_ptr<ApplicationDialogs> dialogs; // with the help's links
    ApplicationCommands applicationCommands{*this};
    std::shared_ptr<std::atomic<bool>> demoInputOpen; // the input gate's switch
    std::unique_ptr<EverydayUse> everyday; // templates, the demo, profiles per application
    std::unique_ptr<HotKeyRegistry> hotKeys;
    std::unique_ptr<ApplicationTrayHost> trayHost;
    std::unique_ptr<SysTray> sysTray;
    std::unique_ptr<TooltipPresence> tooltips;
    LoginItem loginItem;
    ControllerDisconnectedComponent controllerDisconnected;
    ClickForOptionsComponent clickForOptions;
    std::unique_ptr<InstanceLock> instanceLock;
    InstanceChannel instanceChannel;
    std::unique_ptr<TerminationWatcher> terminationWatcher;
    std::unique_ptr<DialogWindowPolicy> dialogPolicy;
    std::unique_ptr<ForegroundFollower> foregroundFollower;
    std::unique_ptr<DesktopNotifications> notifications;
    std::unique_ptr<HintPresenter> hints;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    std::atomic<bool> listeningToController{false};
    std::atomic<bool> clickForOptionsSettled{false};

    JUCE_DECLARE_NON_COPYABLE(KorvanaApplication)
};

} // namespace korvana
