/*
 * Builds the running program in initialise and takes it down in shutdown, each in an order the
 * owned parts depend on. Requests that may come from other threads (the controller's state, the
 * gesture handler's file openings, title refreshes) are posted as an ApplicationMessage and
 * carried out in handleMessage on the message thread. Opening a file asks to save the current
 * document, loads a new one and posts it, so the swap in setDocument also happens on the message
 * thread, with the listeners moved across. Gesture processing is stopped before the executor, the
 * windows and the controller are released, both on a normal quit and when the termination watcher
 * ends the program.
 */
#include "app/KorvanaApplication.h"

#include "actions/HotKeyRegistry.h"
#include "actions/LeapHandlerModeControl.h"
#include "actions/SystemEvents.h"
#include "actions/platform/InputGate.h"
#include "actions/platform/NativeInput.h"
#include "actions/platform/WindowManagerEchoes.h"
#include "actions/platform/X11HeldModifiers.h"
#include "app/ApplicationCommands.h"
#include "app/ApplicationDialogs.h"
#include "app/ApplicationMessage.h"
#include "app/ApplicationPreferences.h"
#include "app/ApplicationTrayHost.h"
#include "app/CommandCatalogue.h"
#include "app/CommandLine.h"
#include "app/DesktopInput.h"
#include "app/DesktopNotifications.h"
#include "app/DesktopScale.h"
#include "app/DialogWindowPolicy.h"
#include "app/EverydayUse.h"
#include "app/ForegroundFollower.h"
#include "app/HintPresenter.h"
#include "app/MainWindow.h"
#include "app/NewFromTemplate.h"
#include "app/ProfileFollower.h"
#include "app/ResourceLocations.h"
#include "app/SysTray.h"
#include "app/TerminationWatcher.h"
#include "app/TooltipPresence.h"
#include "app/TrackingService.h"
#include "app/TrackingStatusText.h"
#include "app/WindowIdentity.h"
#include "document/KorvanaDocument.h"
#include "editors/GestureMappingComponent.h"
#include "editors/KorvanaDialog.h"
#include "editors/KorvanaLookAndFeel.h"
#include "editors/MoveLikePictureFactory.h"
#include "feedback/AudioNotificationPlayer.h"
#include "feedback/NotificationWindows.h"
#include "tracking/LeapHandler.h"

#include <iostream>

namespace korvana
{

namespace
{
// Set in initialise once the manager exists and cleared in shutdown just before the manager is
// destroyed, so getCommandManager returns null outside a running application.
juce::ApplicationCommandManager* runningCommandManager = nullptr;

// Translates first and fills in the name afterwards, so a translated text keeps its {product}
// placeholder and still gets the name.
juce::String withProduct(const char* text)
{
    return juce::translate(text).replace("{product}", "Korvana");
}
} // namespace

// Members initialise in declaration order (hotKeys, trayHost, sysTray), so the tray host exists
// when the tray is built from it and then subscribed to it.
KorvanaApplication::KorvanaApplication(std::unique_ptr<InstanceLock> lock)
    : hotKeys(std::make_unique<HotKeyRegistry>(*this))
    , trayHost(std::make_unique<ApplicationTrayHost>(*this))
    , sysTray(std::make_unique<SysTray>(*trayHost))
{
    sysTray->addChangeListener(trayHost.get());
    // Null when main() did not take the lock; initialise then takes it itself.
    instanceLock = std::move(lock);
}

KorvanaApplication::~KorvanaApplication() = default;

KorvanaApplication* KorvanaApplication::getInstance()
{
    // dynamic_cast gives null when no application object runs or it is of another class, instead
    // of a wrong cast.
    return dynamic_cast<KorvanaApplication*>(juce::JUCEApplication::getInstance());
}

juce::ApplicationCommandManager* KorvanaApplication::getCommandManager()
{
    return runningCommandManager;
}

//==============================================================================
void KorvanaApplication::initialise(const juce::String&)
{
    // Applied before any window, font or component is made.
    DesktopScale::apply();

    // The handler feeds gestureQueue, which gets its processors only later, once the executor and
    // the main window exist.
    leapHandler =
        std::make_unique<LeapHandler>(gestureQueue, std::make_unique<AudioNotificationPlayer>());
    modeControl = std::make_unique<LeapHandlerModeControl>(*leapHandler);

    // Preferences must exist before the tracking connection and the translation: both read the
    // settings, and getGuiLanguage answers English while preferences is null.
    preferences = std::make_unique<ApplicationPreferences>();
    connectToTrackingService();
    loadTranslation();

    // Translated only after loadTranslation, so the menu names follow the chosen language.
    menuNames = {juce::translate("File"), juce::translate("Edit"), juce::translate("View"),
                 juce::translate("Help")};

    document = std::make_unique<KorvanaDocument>(juce::translate("untitled"), this);
    // The handler hears of every document change; shutdown removes it again before either the
    // document or the handler goes.
    document->addDocumentListener(leapHandler.get());

    commandManager = std::make_unique<juce::ApplicationCommandManager>();
    runningCommandManager = commandManager.get();
    commandManager->addListener(this);
    // Asks this object for getAllCommands and getCommandInfo, which come from CommandCatalogue and
    // applicationCommands.
    commandManager->registerAllCommandsForTarget(this);

    lookAndFeel =
        std::make_unique<KorvanaLookAndFeel>(getGuiLanguage() == ApplicationPreferences::korean);
    juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel.get());

    // The mapping editor: the window's content and the second gesture processor.
    GestureMappingComponent::Services editorServices;
    // This and the other callbacks that reach the executor check it for null: it is created after
    // the editor and released in stopGestureProcessing while the editor's window still exists.
    editorServices.setPictureMode = [this](int mode)
    {
        if (systemEvents != nullptr)
            systemEvents->setPictureMode(mode);
    };
    editorServices.heldModifiers = [] { return juce::ModifierKeys(X11HeldModifiers::query()); };
    tooltips = std::make_unique<TooltipPresence>(700);
    editorServices.tooltipWindow = [this] { return getTooltipWindow(); };
    editorServices.pointerSteered = [this]
    { return systemEvents != nullptr && systemEvents->movedPointerRecently(500); };
    auto editor = std::make_unique<GestureMappingComponent>(nullptr, std::move(editorServices));
    // Raw pointer taken before the editor is moved into the window's options; the lambdas below
    // use it and so depend on the main window keeping the editor.
    auto* mappingEditor = editor.get();

    MainWindow::Options windowOptions;
    windowOptions.content.editor = std::move(editor);
    windowOptions.content.editorListener = mappingEditor;
    windowOptions.editorProcessor = mappingEditor;
    windowOptions.setHighlightsVisible = [mappingEditor](bool visible)
    { mappingEditor->setHighlightsVisible(visible); };
    windowOptions.areHighlightsVisible = [mappingEditor]
    { return mappingEditor->areHighlightsVisible(); };
    windowOptions.settings = &preferences->getSettings();
    windowOptions.recentFiles = &preferences->getRecentFiles();
    windowOptions.commandManager = commandManager.get();
    windowOptions.menuNames = menuNames;
    windowOptions.content.bannerFont = getInterfaceFont(20.0f);
    windowOptions.content.openDocument = [this](const juce::File& f) { return openDocument(f); };
    // Reads liveStatus on each call, so a new connection made by connectToTrackingService shows
    // up; without a status function or a handler it describes default values.
    windowOptions.content.trackingStatus = [this]
    {
        return TrackingStatusText::describe(liveStatus ? liveStatus() : Leap::LiveStatus{},
                                            leapHandler != nullptr
                                                ? leapHandler->getController().gestureOrigin()
                                                : Leap::GestureOrigin::unknown);
    };
    // The window and its content share one open callback.
    windowOptions.openDocument = windowOptions.content.openDocument;
    mainWindow = std::make_unique<MainWindow>(*document, std::move(windowOptions));
    // The editor learns its window only now, since the window is built from the editor.
    mappingEditor->setMainWindow(mainWindow.get());

    // DesktopInput must exist before the executor's services, which wrap its platform in the input
    // gate.
    createDesktopInput();
    SystemEvents::Services services;
    // The gate holds the demo's gestures back unless the user lets them act.
    demoInputOpen = InputGate::makeSwitch(true);
    services.input = std::make_unique<NativeInput>(
        std::make_unique<InputGate>(desktopInput->createPlatform(), demoInputOpen));
    services.host = this;
    services.hands = modeControl.get();
    services.preferences = &preferences->getSettings();
    services.pictures = std::make_unique<MoveLikePictureFactory>();
    // Nothing stays held when the frames stop.
    services.lastFrameTime = [this] { return leapHandler->getLastFrameTime(); };
    // Only the executor opens notification windows, so it exists whenever one is lifted.
    services.notifications = std::make_unique<NotificationWindows>(
        [this](void* window)
        {
            if (systemEvents != nullptr)
                systemEvents->makeWindowTopmost(window);
        });
    // The queue gets both processors only after both exist; stopGestureProcessing removes them
    // again before either is released.
    systemEvents = std::make_unique<SystemEvents>(*document, std::move(services));
    gestureQueue.addProcessor(systemEvents.get());
    gestureQueue.addProcessor(mainWindow->getGestureProcessor());

    // Default mappings are set here; savePreferences passes the manager along whenever the
    // preferences are written.
    commandManager->getKeyMappings()->resetToDefaultMappings();
    mainWindow->addKeyListener(commandManager->getKeyMappings());

    // Comes after the main window and the executor: EverydayUse is given the window and the
    // controller, and its callbacks reach the executor.
    createDialogs();
    dialogPolicy = std::make_unique<DialogWindowPolicy>([this] { return mainWindow.get(); });
    // Only a window already on the desktop is adopted here.
    if (mainWindow->isOnDesktop())
        dialogPolicy->adopt(*mainWindow);
    WindowManagerEchoes::install();
    foregroundFollower = std::make_unique<ForegroundFollower>();
    // Gathers every dialog, the template and profile dialogs of EverydayUse included, so each one
    // gets tooltips, the window identity and the return to the main window.
    const auto ownDialogs = dialogs->getDialogs();
    std::vector<KorvanaDialog*> allDialogs(ownDialogs.begin(), ownDialogs.end());
    allDialogs.push_back(&everyday->getTemplates().getDialog());
    allDialogs.push_back(&everyday->getProfilesDialog());
    tooltips->watch(*mainWindow);
    trayHost->followMainWindow(*mainWindow);
    for (auto* dialog : allDialogs)
    {
        tooltips->watch(*dialog);
        // Runs for each native window a dialog gets, so a recreated window is tied to the main
        // window again and the follower sees it.
        dialog->onNativeWindowCreated = [this](KorvanaDialog& window)
        {
            WindowIdentity::apply(window, mainWindow.get());
            if (foregroundFollower != nullptr)
                foregroundFollower->refresh();
        };
        // A hidden dialog brings a visible main window back to the front; a hidden main window
        // stays hidden.
        dialog->onHidden = [this]
        {
            if (mainWindow != nullptr && mainWindow->isVisible())
                mainWindow->toFront(true);
        };
    }

    // Both hint bubbles lift their windows through the executor and do nothing once it is gone.
    for (auto* bubble :
         std::initializer_list<HintBubble*>{&controllerDisconnected, &clickForOptions})
        bubble->setPlacement({},
                             [this](void* window)
                             {
                                 if (systemEvents != nullptr)
                                     systemEvents->makeWindowTopmost(window);
                             });

    // HintPresenter shows through the desktop notifications, so notifications is made first and
    // released after hints in shutdown.
    notifications = std::make_unique<DesktopNotifications>();
    hints = std::make_unique<HintPresenter>(*notifications);

    // Gesture processing starts only now, with every processor and callback it reaches in place.
    gestureHandler.start();

    auto& settings = preferences->getSettings();
    // Index 0 of the recent files list is the file added last.
    if (settings.getBoolValue("openLastFileAtStartup", false) &&
        preferences->getRecentFiles().getNumFiles() > 0)
        openDocument(preferences->getRecentFiles().getFile(0));

    // handleMessage is called directly rather than posted, so the window is shown before
    // initialise returns.
    if (settings.getBoolValue("hideWindowAtStartup", false))
        mainWindow->setVisible(false);
    else
        handleMessage(ApplicationMessage(ApplicationMessage::showMainWindow, 0));

    // firstLaunch is cleared right after, so help opens on the first start only;
    // showClickForOptionsOnce waits until this flag is false.
    if (settings.getBoolValue("firstLaunch", true))
        handleMessage(ApplicationMessage(ApplicationMessage::showHelp, 0));
    settings.setValue("firstLaunch", false);

    hotKeys->installHandler();

    // main() has already reported what it did not understand.
    openFromCommandLine(getCommandLineParameterArray(), false);

    // `korvana --action NAME`: what a hotkey does, from the desktop's own shortcuts.
    instanceChannel.setActionReceiver([this](const juce::String& name)
                                      { applicationCommands.performAction(name); });
    // Taken here without waiting when main() did not hand a lock over.
    if (instanceLock == nullptr)
        instanceLock = std::make_unique<InstanceLock>(InstanceChannel::getDefaultSocketPath());
    // A refused folder is reported and start-up goes on; the channel still gets the lock, with its
    // refused state.
    if (const auto problem = instanceLock->getProblem(); problem.isNotEmpty())
        showWarning(juce::translate("Unsafe Folder"), problem);
    // The channel takes ownership of the lock. Each path it passes opens as a document, and the
    // main window comes forward even when the path is empty.
    instanceChannel.listen(std::move(instanceLock),
                           [this](const juce::String& path)
                           {
                               if (path.isNotEmpty())
                                   openDocument(juce::File(path));
                               showMainWindow();
                           });
    // quit() ends the message loop, and shutdown runs afterwards as on any quit.
    terminationWatcher = std::make_unique<TerminationWatcher>(
        [this]
        {
            // No question can be asked now: what the user was doing stays unsaved,
            // but nothing stays pressed.
            savePreferences();
            stopGestureProcessing();
            quit();
        });

    // A settings file that could not be read was set aside; its full path is reported both on
    // stderr and in a warning.
    if (const auto aside = preferences->getSetAsideFile(); aside != juce::File())
    {
        const auto message =
            juce::translate("The settings file could not be read. It was kept as '{filename}', "
                            "and {product} starts with its default settings.")
                .replace("{filename}", aside.getFullPathName())
                .replace("{product}", "Korvana");
        std::cerr << "korvana: " << message << '\n';
        showWarning(juce::translate("Settings Reset"), message);
    }

    // Posted rather than done now, so controller state callbacks begin only once the message loop
    // runs.
    postMessage(new ApplicationMessage(ApplicationMessage::becomeControllerStateListener, 0));
}

// DISPLAY (":0" when unset) becomes a file suffix: letters, digits and dots stay, every other
// character becomes "_". For ":1.0" that is "_1.0", giving the file "held-input-_1.0" beside the
// socket.
void KorvanaApplication::createDesktopInput()
{
    // The guard's notes are kept per X display, beside the instance socket.
    auto display = juce::SystemStats::getEnvironmentVariable("DISPLAY", ":0");
    juce::String suffix;
    for (auto c : display)
        suffix << (juce::CharacterFunctions::isLetterOrDigit(c) || c == '.' ? c : '_');

    DesktopInput::Options options;
    options.settings = &preferences->getSettings();
    options.hotKeys = hotKeys.get();
    options.guardExecutable = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
    options.guardStateFile =
        InstanceChannel::getDefaultSocketPath().getSiblingFile("held-input-" + suffix);
    desktopInput = std::make_unique<DesktopInput>(std::move(options));
    desktopInput->applyPreference();
    desktopInput->setUpHotKeys();
}

// Replaces liveStatus; EverydayUse calls this again through restoreLiveSource, and the main
// window's status callback reads the new function.
void KorvanaApplication::connectToTrackingService()
{
    liveStatus = TrackingService::connect(leapHandler->getController(), preferences->getSettings());
}

// Only Korean has a table; for any other language the strings stay as written. LocalisedStrings
// takes ownership of the new object.
void KorvanaApplication::loadTranslation()
{
    if (getGuiLanguage() != ApplicationPreferences::korean)
        return;
    // A missing table leaves the interface in English.
    const auto table = ResourceLocations().getKoreanTranslation();
    if (table.existsAsFile())
        juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(table, false));
}

// The settings dialogs are made only after EverydayUse exists.
void KorvanaApplication::createDialogs()
{
    dialogs = std::make_unique<ApplicationDialogs>(*this);
    createEverydayUse();
    dialogs->createSettingsDialogs();
}

// The callbacks check the executor and the tray for null, since the executor is released in
// stopGestureProcessing well before everyday in shutdown; showNotices counts missing preferences
// as showing notices.
void KorvanaApplication::createEverydayUse()
{
    EverydayUse::Services services;
    services.document = [this] { return document.get(); };
    services.setDocument = [this](std::unique_ptr<KorvanaDocument> next)
    { setDocument(std::move(next)); };
    services.documentHost = this;
    services.mainWindow = mainWindow.get();
    services.dialogButtons = ApplicationDialogs::dialogButtons;
    services.prepareWindow = [this](KorvanaDialog& window)
    { WindowIdentity::apply(window, mainWindow.get()); };
    services.controller = &leapHandler->getController();
    services.restoreLiveSource = [this] { connectToTrackingService(); };
    services.inputOpen = demoInputOpen;
    services.commandStatusChanged = [this] { commandStatusChanged(); };
    services.liftWindow = [this](void* window)
    {
        if (systemEvents != nullptr)
            systemEvents->makeWindowTopmost(window);
    };
    services.showNotices = [this]
    {
        return preferences == nullptr ||
               preferences->getSettings().getBoolValue("showNotificationHud", true);
    };
    services.setToolTip = [this](const juce::String& text)
    {
        if (sysTray != nullptr)
            sysTray->setToolTip(text);
    };
    services.settings = &preferences->getSettings();
    everyday = std::make_unique<EverydayUse>(std::move(services));
}

// Problems are printed only when asked: at start-up main() has reported them already.
void KorvanaApplication::openFromCommandLine(const juce::StringArray& arguments,
                                             bool reportProblems)
{
    const auto request = CommandLine::parse(arguments, juce::File::getCurrentWorkingDirectory());
    if (reportProblems)
        for (const auto& problem : request.problems)
            std::cerr << "korvana: " << problem << '\n';
    if (request.document != juce::File())
        openDocument(request.document);
    // The demo starts after the current message; by then everyday may have been released, hence
    // the check.
    if (request.demo)
        juce::MessageManager::callAsync(
            [this]
            {
                if (everyday != nullptr)
                    everyday->startDemo();
            });
}

// Quoted text stays one argument; the line is then handled like a start-up command line, with its
// problems reported.
void KorvanaApplication::anotherInstanceStarted(const juce::String& commandLine)
{
    juce::StringArray arguments;
    arguments.addTokens(commandLine, true);
    openFromCommandLine(arguments, true);
}

//==============================================================================
void KorvanaApplication::systemRequestedQuit()
{
    // Saved before the question, so preferences are kept even when the user cancels; a cancel
    // leaves the program running with gestures untouched.
    savePreferences();

    if (document != nullptr &&
        document->saveIfNeededAndUserAgrees() != juce::FileBasedDocument::savedOk)
        return;

    stopGestureProcessing();
    quit();
}

// Disables the queue and removes both processors before the executor is released, then stops the
// handler and its frame source, and the gesture handler last.
void KorvanaApplication::stopGestureProcessing()
{
    gestureQueue.disable();
    // Returns once no event is being delivered: nothing reaches the executor or the
    // editor after this, so the executor can release what it holds and go.
    gestureQueue.removeProcessor(systemEvents.get());
    if (mainWindow != nullptr)
        gestureQueue.removeProcessor(mainWindow->getGestureProcessor());
    // Released here rather than in shutdown, which is why the callbacks that reach the executor
    // check it for null.
    systemEvents = nullptr;

    if (leapHandler != nullptr)
    {
        leapHandler->stop();
        leapHandler->getController().stopFrameSource();
    }
    gestureHandler.stop();
}

// Order matters: the channel and the watcher stop first, desktop input goes after the executor,
// everyday before the handler whose controller the demo uses, the document's listener is removed
// before document and handler go, and the command manager is cleared only after savePreferences
// has used it.
void KorvanaApplication::shutdown()
{
    // Also when the loop ended without systemRequestedQuit.
    stopGestureProcessing();
    instanceChannel.close();
    terminationWatcher = nullptr;
    // Nothing posts any more: the portal session or device closes, the guard ends.
    desktopInput = nullptr;

    if (commandManager != nullptr)
        commandManager->removeListener(this);
    if (leapHandler != nullptr)
        leapHandler->removeControllerStateListener(this);

    dialogPolicy = nullptr;
    foregroundFollower = nullptr;
    tooltips = nullptr;
    hints = nullptr;
    notifications = nullptr;
    dialogs = nullptr;
    everyday = nullptr; // before the controller the demo plays through

    if (document != nullptr && leapHandler != nullptr)
        document->removeDocumentListener(leapHandler.get());
    mainWindow = nullptr;
    document = nullptr;
    leapHandler = nullptr;
    modeControl = nullptr;

    savePreferences();
    runningCommandManager = nullptr;
    commandManager = nullptr;

    // The default look and feel is reset before the object it points to is destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    lookAndFeel = nullptr;
    preferences = nullptr;
}

//==============================================================================
bool KorvanaApplication::isDocumentFile(const juce::File& file)
{
    // Judged by the extension only; the contents are not checked here.
    return file.hasFileExtension(".kvn");
}

// The save question comes before the extension check. The loaded document is posted, so the swap
// happens later in handleMessage; a file that fails to load posts nothing, and the result is true
// all the same.
bool KorvanaApplication::openDocument(const juce::File& file)
{
    if (document == nullptr ||
        document->saveIfNeededAndUserAgrees() != juce::FileBasedDocument::savedOk)
        return false;
    if (!isDocumentFile(file))
        return false;

    auto loaded = std::make_unique<KorvanaDocument>(juce::translate("untitled"), this);
    if (loaded->loadFrom(file, true))
    {
        postMessage(new ApplicationMessage(std::move(loaded)));
        preferences->save(commandManager.get());
    }
    return true;
}

// Does nothing for a null document or when none is current. Closing is announced to the old
// document's listeners, they move to the new one, then the two swap: newDocument holds the old one
// and is released. The change notice then reaches the same listeners through the new document.
void KorvanaApplication::setDocument(std::unique_ptr<KorvanaDocument> newDocument)
{
    if (newDocument == nullptr || document == nullptr)
        return;

    document->notifyDocumentClosing();
    newDocument->takeListenersFrom(*document);
    std::swap(document, newDocument);
    newDocument = nullptr; // the old document

    document->notifyDocumentChanged();
    if (commandManager != nullptr)
        commandManager->commandStatusChanged();
    if (everyday != nullptr)
        everyday->documentReplaced();
}

void KorvanaApplication::showMainWindow()
{
    // Posted, so a call from any thread shows the window later on the message thread.
    postMessage(new ApplicationMessage(ApplicationMessage::showMainWindow, 0));
}

void KorvanaApplication::toggleMainWindow()
{
    // Hiding goes through a posted message too, like showing.
    if (!isMainWindowVisible())
        showMainWindow();
    else
        postMessage(new ApplicationMessage(ApplicationMessage::hideMainWindow, 0));
}

void KorvanaApplication::showHelp()
{
    postMessage(new ApplicationMessage(ApplicationMessage::showHelp, 0));
}

juce::TooltipWindow* KorvanaApplication::getTooltipWindow() const noexcept
{
    return tooltips != nullptr ? tooltips->get() : nullptr;
}

bool KorvanaApplication::isMainWindowVisible() const
{
    return mainWindow != nullptr && mainWindow->isVisible();
}

void KorvanaApplication::toggleActionsDisabled()
{
    // The title refresh posted afterwards also updates the tray, which shows the disabled state.
    if (systemEvents != nullptr)
        systemEvents->toggleActionsDisabled();
    applicationCommandListChanged();
}

void KorvanaApplication::savePreferences()
{
    if (preferences != nullptr)
        preferences->save(commandManager.get());
}

void KorvanaApplication::trayIconMoved()
{
    controllerDisconnected.iconMoved();
    clickForOptions.iconMoved();
}

//==============================================================================
int KorvanaApplication::getGuiLanguage()
{
    if (preferences == nullptr)
        return ApplicationPreferences::english;
    return ApplicationPreferences::getGuiLanguage(preferences->getSettings(),
                                                  juce::SystemStats::getDisplayLanguage());
}

juce::String KorvanaApplication::getGuiLanguageName()
{
    if (preferences == nullptr)
        return "Automatic";
    return ApplicationPreferences::getGuiLanguageName(preferences->getSettings(),
                                                      juce::SystemStats::getDisplayLanguage());
}

juce::Font KorvanaApplication::getInterfaceFont(float height) const
{
    // A plain font of that height until the look and feel exists.
    if (lookAndFeel == nullptr)
        return juce::Font(height);
    return lookAndFeel->getInterfaceFont(height);
}

//==============================================================================
void KorvanaApplication::handleMessage(const juce::Message& message)
{
    // Messages of other classes are ignored.
    const auto* m = dynamic_cast<const ApplicationMessage*>(&message);
    if (m == nullptr)
        return;

    switch (m->kind)
    {
    case ApplicationMessage::becomeControllerStateListener:
        // exchange lets only the first such message add the listener.
        if (leapHandler != nullptr && !listeningToController.exchange(true))
            leapHandler->addControllerStateListener(this);
        break;
    case ApplicationMessage::refreshTitle:
        refreshTitle();
        trayHost->stateChanged(); // actions may have been switched
        break;
    case ApplicationMessage::replaceDocument:
        setDocument(std::move(m->document));
        break;
    case ApplicationMessage::showMainWindow:
        // Shows, brings the process forward, raises the window and gives its content the keyboard
        // focus, in that order.
        if (mainWindow != nullptr)
        {
            mainWindow->setVisible(true);
            juce::Process::makeForegroundProcess();
            mainWindow->toFront(true);
            if (auto* content = mainWindow->getContentComponent())
                content->grabKeyboardFocus();
        }
        break;
    case ApplicationMessage::hideMainWindow:
        // Goes through the close button's handling, so hiding behaves as if the user closed the
        // window.
        if (mainWindow != nullptr)
            mainWindow->closeButtonPressed();
        break;
    case ApplicationMessage::showHelp:
        if (dialogs != nullptr)
            dialogs->showHelp();
        break;
    // The parameter is 1 for connected and 0 for disconnected, as controllerStateChanged posts it.
    // The click-for-options bubble is hidden either way.
    case ApplicationMessage::controllerState:
        if (hints != nullptr)
        {
            hints->hide(clickForOptions);
            if (m->parameter == 0)
                hints->show(controllerDisconnected, controllerDisconnected.getText());
            else
                hints->hide(controllerDisconnected);
        }
        if (mainWindow != nullptr)
            mainWindow->controllerStateChanged(m->parameter != 0);
        break;
    case ApplicationMessage::showClickForOptions:
        // The flag is set before the hint is shown, so the hint appears once per installation.
        if (preferences != nullptr &&
            !preferences->getSettings().getBoolValue("clickForOptionsShown", false))
        {
            preferences->getSettings().setValue("clickForOptionsShown", true);
            if (hints != nullptr)
                hints->show(
                    clickForOptions,
                    withProduct("Click {product}'s icon in the panel for options and help."));
        }
        break;
    case ApplicationMessage::openOrLaunchFile:
        // A .kvn file that opens here stays in the program; any other file, or a document whose
        // opening was declined, goes to the SystemEventsHost base version.
        if (!(isDocumentFile(juce::File(m->text)) && openDocument(juce::File(m->text))))
            SystemEventsHost::openOrLaunchFile(m->text);
        break;
    default:
        break;
    }
}

// For example, a changed document titled Gestures with the actions disabled gets "Gestures *
// (disabled)", with "disabled" translated.
void KorvanaApplication::refreshTitle()
{
    if (mainWindow == nullptr || document == nullptr)
        return;

    auto title = document->getDocumentTitle();
    if (document->hasChangedSinceSaved())
        title << " *";
    if (systemEvents != nullptr && systemEvents->areActionsDisabled())
        title << " (" << juce::translate("disabled") << ")";
    mainWindow->setDocumentTitle(title);
}

void KorvanaApplication::applicationCommandListChanged()
{
    // Posted, so the refresh happens on the message thread whoever calls it.
    postMessage(new ApplicationMessage(ApplicationMessage::refreshTitle, 0));
}

void KorvanaApplication::hotKeyPressed(int id)
{
    applicationCommands.hotKeyPressed(id);
}

void KorvanaApplication::controllerStateChanged(bool connected)
{
    // Runs on the controller's thread: the state is posted, and the hint check runs only on
    // connecting.
    postMessage(new ApplicationMessage(ApplicationMessage::controllerState, connected ? 1 : 0));
    if (connected)
        showClickForOptionsOnce();
}

//==============================================================================
juce::File KorvanaApplication::getLastDocumentOpened()
{
    if (preferences == nullptr)
        return {};
    return preferences->getRecentFiles().getFile(0);
}

void KorvanaApplication::setLastDocumentOpened(const juce::File& file)
{
    if (preferences != nullptr)
        preferences->getRecentFiles().addFile(file);
}

void KorvanaApplication::commandStatusChanged()
{
    if (commandManager != nullptr)
        commandManager->commandStatusChanged();
    // A saved (or undone) document may let a waiting profile switch go on.
    if (everyday != nullptr)
        everyday->documentStateMayHaveChanged();
}

void KorvanaApplication::showClickForOptionsOnce()
{
    // Called for every gesture event: once settled, it costs one atomic read.
    if (clickForOptionsSettled.load())
        return;
    auto* prefs = preferences.get();
    if (prefs == nullptr)
        return;
    auto& settings = prefs->getSettings();
    // Only after the first start-up has finished, and once per installation.
    if (settings.getBoolValue("firstLaunch", true))
        return;
    if (!settings.getBoolValue("clickForOptionsShown", false))
        postMessage(new ApplicationMessage(ApplicationMessage::showClickForOptions, 0));
    // Settled even when the hint was shown before, so later calls return at once; it stays
    // unsettled while firstLaunch is true.
    clickForOptionsSettled = true;
}

void KorvanaApplication::openOrLaunchFile(const juce::String& path)
{
    // Runs on the gesture handler's thread; handleMessage decides on the message thread whether
    // the path opens as a document.
    postMessage(new ApplicationMessage(ApplicationMessage::openOrLaunchFile, 0, path));
}

//==============================================================================
void KorvanaApplication::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    // getNextCommandTarget is null, so this object answers for every command itself, through
    // CommandCatalogue and applicationCommands.
    commands.addArray(CommandCatalogue::getAllCommands());
}

void KorvanaApplication::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    applicationCommands.getCommandInfo(id, info);
}

bool KorvanaApplication::perform(const InvocationInfo& info)
{
    return applicationCommands.perform(info.commandID);
}

} // namespace korvana
