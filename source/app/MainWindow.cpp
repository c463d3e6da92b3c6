#include "app/MainWindow.h"

#include "app/CommandIds.h"

namespace korvana
{

MainWindow::MainWindow(KorvanaDocument& document, Options windowOptions)
    : juce::DocumentWindow("Korvana", juce::Colours::black,
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                           false)
    , options(std::move(windowOptions))
    , editorProcessor(options.editorProcessor)
{
    if (options.commandManager != nullptr)
        setApplicationCommandManagerToWatch(options.commandManager);

    auto content = std::make_unique<MainComponent>(document, std::move(options.content));

    setResizable(true, false);
    setUsingNativeTitleBar(true);
    setOpaque(true);
    const int barHeight = getLookAndFeel().getDefaultMenuBarHeight();
    setMenuBar(this, barHeight);

    // Never larger than the editor (plus the menu bar): a bigger window would only
    // show black around it.
    const int maxWidth = content->getWidth();
    const int maxHeight = content->getHeight() + barHeight;
    setResizeLimits(200, 200, maxWidth, maxHeight);
    setContentOwned(content.release(), true);

    const auto state = options.settings != nullptr ? options.settings->getValue("mainWindowState")
                                                   : juce::String();
    if (state.isEmpty() || !restoreWindowStateFromString(state))
        centreWithSize(maxWidth, maxHeight);

    if (options.settings != nullptr && options.settings->containsKey("highlightsVisible"))
        setHighlightsVisible(options.settings->getBoolValue("highlightsVisible", false));
    else
        setHighlightsVisible(true);
}

MainWindow::~MainWindow()
{
    if (options.settings != nullptr)
    {
        options.settings->setValue("highlightsVisible", areHighlightsVisible());
        options.settings->setValue("mainWindowState", getWindowStateAsString());
    }
    if (options.commandManager != nullptr)
        removeKeyListener(options.commandManager->getKeyMappings());
    setMenuBar(nullptr);
    clearContentComponent();
}

void MainWindow::setVisible(bool shouldBeVisible)
{
    // A hidden window has no native window at all: no task-bar entry, and none of
    // the display-rate timer that JUCE keeps for every native window on X11, so
    // the program costs nothing while it runs hidden behind a game.
    if (shouldBeVisible && !isOnDesktop())
        addToDesktop();
    juce::DocumentWindow::setVisible(shouldBeVisible);
    if (!shouldBeVisible && isOnDesktop())
        removeFromDesktop();
}

void MainWindow::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();
    if (options.commandManager != nullptr)
        options.commandManager->commandStatusChanged();
}

void MainWindow::closeButtonPressed()
{
    setVisible(false);
}

void MainWindow::setDocumentTitle(const juce::String& title)
{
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

    auto add = [&](juce::CommandID id) { menu.addCommandItem(commands, id); };
    switch (topLevelMenuIndex)
    {
    case 0: // File
    {
        add(CommandIds::newDocument);
        menu.addSeparator();
        add(CommandIds::open);
        juce::PopupMenu recent;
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
        menu.addSeparator();
        add(CommandIds::configRepository);
        add(CommandIds::tutorialVideos);
        add(CommandIds::website);
        add(CommandIds::reportIssue);
        menu.addSeparator();
        add(CommandIds::simplerVersion);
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
    if (menuItemID < CommandIds::firstRecentFile || menuItemID > CommandIds::lastRecentFile ||
        options.recentFiles == nullptr || !options.openDocument)
        return;

    const auto file = options.recentFiles->getFile(menuItemID - CommandIds::firstRecentFile);
    if (file != juce::File())
        options.openDocument(file);
}

} // namespace korvana
