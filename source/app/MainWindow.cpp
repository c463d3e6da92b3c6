/*
 * Hosts MainComponent in a resizable window with a native title bar, and builds the menus from the
 * command manager's commands. It saves the window state and the highlight setting on destruction.
 * Hiding removes the native window entirely and showing creates it again. After that,
 * settlePlacement is driven both by a VBlankAttachment and by moved() to restore the remembered
 * frame position: it looks at most every 100 ms and for up to 15 s. The content's banner is
 * reparented into the window, and resized lays it out in the menu bar's free strip. Recent-file
 * items are handled in menuItemSelected.
 */
#include "app/MainWindow.h"

#include "app/CommandIds.h"
#include "app/WindowIdentity.h"
#include "editors/SpaceActivation.h"

namespace korvana
{

// Built without being added to the desktop; the native window appears only through setVisible.
MainWindow::MainWindow(KorvanaDocument& document, Options windowOptions)
    : juce::DocumentWindow("Korvana", juce::Colours::black,
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                           false)
    , options(std::move(windowOptions))
    , editorProcessor(options.editorProcessor)
{
    if (options.commandManager != nullptr)
        setApplicationCommandManagerToWatch(options.commandManager);

    // options.content is moved from here and must not be used afterwards.
    auto content = std::make_unique<MainComponent>(document, std::move(options.content));

    addKeyListener(&SpaceActivation::getInstance());
    setResizable(true, false);
    setUsingNativeTitleBar(true);
    setOpaque(true);
    const int barHeight = getLookAndFeel().getDefaultMenuBarHeight();
    // The window is its own menu model: getMenuBarNames and getMenuForIndex supply the menus.
    setMenuBar(this, barHeight);

    // Any size, maximised too: the editor scales to the room it gets.
    const int naturalWidth = content->getWidth();
    // The menu bar's height is added, so the editor keeps its full 1280 by 720 below the bar.
    const int naturalHeight = content->getHeight() + barHeight;
    setResizeLimits(200, 200, 16384, 16384);
    auto* main = content.get();
    // Ownership passes to the window. main stays valid for taking the banner over next.
    setContentOwned(content.release(), true);
    // The banner goes beside the menus, where it covers none of the editor.
    Component::addChildComponent(main->getBanner());

    const auto state = options.settings != nullptr ? options.settings->getValue("mainWindowState")
                                                   : juce::String();
    // A saved state that fails to restore is treated like no saved state.
    if (state.isEmpty() || !restoreWindowStateFromString(state))
    {
        // The editor's own size where the screen has room for it and a title bar.
        auto size = juce::Rectangle<int>(naturalWidth, naturalHeight);
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        {
            const auto room = display->userArea;
            const int titleRoom = 40;
            // Example: on a 1366 by 768 work area with a 24-pixel menu bar (natural size 1280 by
            // 744), the height is cut to 728 and the width stays 1280.
            if (room.getWidth() < naturalWidth || room.getHeight() - titleRoom < naturalHeight)
                size = size.withSize(juce::jmin(naturalWidth, room.getWidth()),
                                     juce::jmin(naturalHeight, room.getHeight() - titleRoom));
        }
        centreWithSize(size.getWidth(), size.getHeight());
    }

    // Highlights are on unless a saved value says otherwise.
    if (options.settings != nullptr && options.settings->containsKey("highlightsVisible"))
        setHighlightsVisible(options.settings->getBoolValue("highlightsVisible", false));
    else
        setHighlightsVisible(true);
}

MainWindow::~MainWindow()
{
    // The window state is stored while the native window and content still exist.
    if (options.settings != nullptr)
    {
        options.settings->setValue("highlightsVisible", areHighlightsVisible());
        options.settings->setValue("mainWindowState", getWindowStateAsString());
    }
    if (options.commandManager != nullptr)
        removeKeyListener(options.commandManager->getKeyMappings());
    removeKeyListener(&SpaceActivation::getInstance());
    setMenuBar(nullptr);
    clearContentComponent();
}

void MainWindow::setVisible(bool shouldBeVisible)
{
    // A hidden window has no native window at all: no task-bar entry, and none of
    // the display-rate timer that JUCE keeps for every native window on X11, so
    // the program costs nothing while it runs hidden behind a game.
    if (shouldBeVisible && !isOnDesktop())
    {
        // The remembered position is applied before the native window exists. placementPending
        // then lets settlePlacement correct it once the window manager reports the frame.
        framePosition.placeForNewNativeWindow(*this);
        placementPending = true;
        addToDesktop();
        placementStarted = juce::Time::getMillisecondCounter();
        lastPlacementLook = 0;
        // Calls settlePlacement on each display refresh until placement settles and the attachment
        // is released.
        placementWatch =
            std::make_unique<juce::VBlankAttachment>(this, [this] { settlePlacement(); });
        WindowIdentity::apply(*this);
    }
    juce::DocumentWindow::setVisible(shouldBeVisible);
    // Checked after the base call, so the frame is remembered from the native window before it is
    // removed.
    if (!shouldBeVisible && isOnDesktop())
    {
        framePosition.rememberFrame(*this);
        removeFromDesktop();
    }
}

void MainWindow::moved()
{
    juce::DocumentWindow::moved();
    // A move reported by the window manager lets placement be checked without waiting for the next
    // refresh.
    settlePlacement();
}

void MainWindow::settlePlacement()
{
    if (!placementPending)
        return;
    const auto now = juce::Time::getMillisecondCounter();
    // Settled, or a window manager that never tells the frame: stop looking (not
    // from inside the attachment's own call).
    if (isOnDesktop() && now - placementStarted < 15000)
    {
        // Each change goes to the window manager and back: look again after a while.
        if (now - lastPlacementLook < 100)
            return;
        lastPlacementLook = now;
        // Either call returning false keeps placement pending for another look.
        if (!framePosition.restorePosition(*this) || !FramePosition::keepFrameOnScreen(*this))
            return;
    }
    // Also reached when the window has left the desktop or 15 s have passed.
    placementPending = false;
    juce::Component::SafePointer<MainWindow> self(this);
    // The SafePointer and the pending check skip the release if the window is gone or a new
    // placement has begun meanwhile.
    juce::MessageManager::callAsync(
        [self]
        {
            if (self != nullptr && !self->placementPending)
                self->placementWatch = nullptr;
        });
}

void MainWindow::resized()
{
    juce::DocumentWindow::resized();
    auto* main = getMainComponent();
    auto* bar = dynamic_cast<juce::MenuBarComponent*>(getMenuBarComponent());
    // Lays out the banner only while the window owns it and a menu bar component exists.
    if (main == nullptr || bar == nullptr || main->getBanner().getParentComponent() != this)
        return;

    int menusWidth = 0;
    const auto names = getMenuBarNames();
    for (int i = 0; i < names.size(); ++i)
        menusWidth += getLookAndFeel().getMenuBarItemWidth(*bar, i, names[i]);
    // Example: with two menus 60 and 50 wide, the banner starts 122 pixels into the bar and fills
    // the rest of it, one pixel in from the top and bottom.
    auto strip = bar->getBounds().withTrimmedLeft(menusWidth + 12);
    main->getBanner().setBounds(strip.reduced(0, 1));
    main->getBanner().toFront(false);
}

void MainWindow::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();
    // Lets the command manager refresh command states after the window shows or hides.
    if (options.commandManager != nullptr)
        options.commandManager->commandStatusChanged();
}

void MainWindow::closeButtonPressed()
{
    // Closing hides the window and drops its native window through setVisible. It does not delete
    // the window.
    setVisible(false);
}

void MainWindow::setDocumentTitle(const juce::String& title)
{
    // An empty title leaves just the program name.
    setName(title.isEmpty() ? juce::String("Korvana") : "Korvana - " + title);
}

void MainWindow::controllerStateChanged(bool connected)
{
    if (auto* main = getMainComponent())
        main->controllerStateChanged(connected);
}

MainComponent* MainWindow::getMainComponent() const
{
    return dynamic_cast<MainComponent*>(getContentComponent());
}

void MainWindow::setHighlightsVisible(bool visible)
{
    if (options.setHighlightsVisible)
        options.setHighlightsVisible(visible);
}

bool MainWindow::areHighlightsVisible() const
{
    // Without a getter, highlights count as visible, and that is also the value saved on
    // destruction.
    return options.areHighlightsVisible ? options.areHighlightsVisible() : true;
}

juce::StringArray MainWindow::getMenuBarNames()
{
    return options.menuNames;
}

juce::PopupMenu MainWindow::getMenuForIndex(int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;
    auto* commands = options.commandManager;
    if (commands == nullptr)
        return menu;

    // Each item's text, shortcut and enabled state come from the command manager.
    auto add = [&](juce::CommandID id) { menu.addCommandItem(commands, id); };
    switch (topLevelMenuIndex)
    {
    case 0: // File
    {
        add(CommandIds::newDocument);
        add(CommandIds::newFromTemplate);
        menu.addSeparator();
        add(CommandIds::open);
        juce::PopupMenu recent;
        // Recent files get IDs from firstRecentFile upward, which menuItemSelected maps back to
        // list positions.
        if (options.recentFiles != nullptr)
            options.recentFiles->createPopupMenuItems(recent, CommandIds::firstRecentFile, true,
                                                      true);
        menu.addSubMenu(juce::translate("Open Recent"), recent);
        menu.addSeparator();
        add(CommandIds::save);
        add(CommandIds::saveAs);
        menu.addSeparator();
        add(CommandIds::documentSettings);
        menu.addSeparator();
        add(CommandIds::switchActions);
        menu.addSeparator();
        add(CommandIds::exit);
        break;
    }
    case 1: // Edit
        add(CommandIds::undo);
        add(CommandIds::redo);
        menu.addSeparator();
        add(CommandIds::reconnectInput);
        add(CommandIds::preferences);
        break;
    case 2: // View
        add(CommandIds::showConfigurationWindow);
        menu.addSeparator();
        add(CommandIds::showGestureHighlights);
        break;
    case 3: // Help
        add(CommandIds::help);
        add(CommandIds::releaseNotes);
        add(CommandIds::tryWithoutController);
        menu.addSeparator();
        add(CommandIds::configRepository);
        add(CommandIds::tutorialVideos);
        add(CommandIds::website);
        add(CommandIds::reportIssue);
        // The cross-promotion items stay commands but have no place in the menu:
        // the program they advertise does not exist on this system.
        menu.addSeparator();
        add(CommandIds::about);
        break;
    default:
        break;
    }
    return menu;
}

void MainWindow::menuItemSelected(int menuItemID, int)
{
    // IDs outside the recent-file range are ignored here, as are all IDs when there is no list or
    // no opener.
    if (menuItemID < CommandIds::firstRecentFile || menuItemID > CommandIds::lastRecentFile ||
        options.recentFiles == nullptr || !options.openDocument)
        return;

    // Example: the ID firstRecentFile + 2 opens the third entry in the list.
    const auto file = options.recentFiles->getFile(menuItemID - CommandIds::firstRecentFile);
    // An empty File means there is no entry at that position.
    if (file != juce::File())
        options.openDocument(file);
}

} // namespace korvana
