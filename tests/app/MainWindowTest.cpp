/*
 * These tests check MainWindow on a real display: its size and remembered bounds, how the editor
 * stage scales, the title and hiding, the controller banner and status corner, the background
 * picture, file drops and menus. makeWindow builds every window from the fixture's shared
 * settings, recent-files list and command manager, so a second window sees what the first one
 * stored. The callbacks for documents, highlights and tracking status read and write fixture
 * fields, which the tests then inspect or change. Every test is skipped without an X display.
 */
#include "app/MainWindow.h"
#include "app/CommandCatalogue.h"
#include "app/CommandIds.h"
#include "app/EditorStage.h"
#include "document/DocumentConfig.h"
#include "document/KorvanaDocument.h"

#include "GuiTestHelpers.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
/** Knows every command, performs none. */
class CommandList : public juce::ApplicationCommandTarget
{
public:
    // Returning null ends the chain of command targets here.
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands(juce::Array<juce::CommandID>& c) override
    {
        c.addArray(CommandCatalogue::getAllCommands());
    }
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        // The menu names and "configs.example" are passed to describe for each id.
        CommandCatalogue::describe(id, info, {"File", "Edit", "View", "Help"}, "configs.example");
    }
    // Every command reports itself as handled while doing nothing.
    bool perform(const InvocationInfo&) override { return true; }
};

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping inside SetUp means the test body never runs.
        if (!test::hasTestDisplay())
            GTEST_SKIP() << "needs an X display";
        // Registering every catalogue command lets menu items built from the command manager find
        // their info.
        commands.registerAllCommandsForTarget(&commandList);
    }

    CommandList commandList;
    std::unique_ptr<MainWindow> makeWindow()
    {
        MainWindow::Options options;
        options.settings = &settings;
        options.recentFiles = &recent;
        options.commandManager = &commands;
        options.menuNames = {"File", "Edit", "View", "Help"};
        // Records each offered file name and accepts only acceptedName. The content's drops and
        // the window's recent-file menu share this one callback.
        options.content.openDocument = [this](const juce::File& f)
        {
            offered.add(f.getFileName());
            return f.getFileName() == acceptedName;
        };
        options.openDocument = options.content.openDocument;
        // The tracking status is provided only when withStatus is set before makeWindow, and it
        // returns whatever status currently holds.
        if (withStatus)
            options.content.trackingStatus = [this] { return status; };
        // highlights stands for the visibility that the window sets from its stored value and
        // reads when it closes.
        options.setHighlightsVisible = [this](bool v) { highlights = v; };
        options.areHighlightsVisible = [this] { return highlights; };
        return std::make_unique<MainWindow>(document, std::move(options));
    }

    juce::PropertySet settings;
    juce::RecentlyOpenedFilesList recent;
    juce::ApplicationCommandManager commands;
    KorvanaDocument document{"untitled"};
    juce::StringArray offered;
    juce::String acceptedName;
    bool highlights = false;
    bool withStatus = false;
    TrackingStatusText status;
};

/** Runs the message loop until the condition holds; false after the timeout. */
bool dispatchUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    // The condition is checked before the timeout, so one that already holds returns true at once.
    // Otherwise the loop pumps in 20 ms slices.
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(timeoutMs);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }
    return true;
}
} // namespace

TEST_F(MainWindowTest, OpensCentredAtTheEditorSizeAndRemembersItsBounds)
{
    {
        auto window = makeWindow();
        EXPECT_EQ(window->getName(), "Korvana");
        auto* content = window->getMainComponent();
        ASSERT_NE(content, nullptr);
        // With no stored state, the content opens at the editor's 1280x720.
        EXPECT_EQ(content->getWidth(), 1280);
        EXPECT_EQ(content->getHeight(), 720);
        EXPECT_EQ(window->getWidth(), 1280);
        EXPECT_TRUE(window->isUsingNativeTitleBar());
        EXPECT_TRUE(highlights); // switched on without a stored value

        // Any larger size (maximised too): the editor grows with the window.
        auto* constrainer = window->getConstrainer();
        EXPECT_EQ(constrainer->getMinimumWidth(), 200);
        EXPECT_EQ(constrainer->getMinimumHeight(), 200);
        // The maximum size must allow at least 3840x2160, so a maximised window on a large screen
        // is not cut down.
        EXPECT_GE(constrainer->getMaximumWidth(), 3840);
        EXPECT_GE(constrainer->getMaximumHeight(), 2160);

        // The position is remembered while the window shows.
        window->setVisible(true);
        // Bounds are set while the window shows. By the time the window has been destroyed, both
        // the window state and highlightsVisible are in settings.
        window->setBounds(40, 50, 640, 400);
        // false is changed before the window goes, so the stored value must come out false rather
        // than the default.
        highlights = false;
    }
    EXPECT_TRUE(settings.containsKey("mainWindowState"));
    EXPECT_FALSE(settings.getBoolValue("highlightsVisible", true));

    // A second window from the same settings gets back the bounds and the highlights setting.
    auto again = makeWindow();
    EXPECT_EQ(again->getBounds(), juce::Rectangle<int>(40, 50, 640, 400));
    EXPECT_FALSE(highlights);
}

TEST_F(MainWindowTest, TheEditorScalesToTheWindowAndScrollsOnlyWhenTooSmall)
{
    auto window = makeWindow();
    auto* content = window->getMainComponent();
    auto& stage = content->getStage();
    const juce::Rectangle<int> whole(0, 0, 1280, 720);
    struct Case
    {
        int width, height;
        float scale;
        bool scrolls;
    };
    // The expected scales match the smaller of width/1280 and height/720. 1024x720 gives min(0.8,
    // 1.0) = 0.8, 1920x1080 gives 1.5, and 2000x720 gives min(1.5625, 1.0) = 1.0. For 400x300 that
    // rule would give 0.3125, but the case expects minimumScale and scrolling.
    const Case cases[] = {
        {1280, 720, 1.0f, false},  // the editor's own size
        {1024, 720, 0.8f, false},  // narrower: smaller, centred
        {1920, 1080, 1.5f, false}, // maximised on a larger screen
        {2000, 720, 1.0f, false},  // wider only: black beside it
        {400, 300, EditorStage::minimumScale, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.width) + "x" + juce::String(c.height));
        content->setSize(c.width, c.height);
        EXPECT_NEAR(stage.getScale(), c.scale, 0.001f);
        EXPECT_EQ(content->isScrolling(), c.scrolls);
        // The whole editor lies on the stage, centred.
        const auto area = stage.getEditorArea();
        // expanded(1) allows a pixel of rounding at the edges.
        EXPECT_TRUE(stage.getLocalBounds().expanded(1).contains(area)) << area.toString();
        if (!c.scrolls)
        {
            EXPECT_NEAR(area.getCentreX(), c.width / 2, 1);
        }
    }
    // The editor's own bounds stay 1280x720 whatever the content's size; only the stage's scale
    // changes.
    EXPECT_EQ(whole, content->getEditor()->getLocalBounds());
}

TEST_F(MainWindowTest, TitleAndHiding)
{
    auto window = makeWindow();
    // An empty document title leaves just the program name, and any other title follows "Korvana -
    // ".
    window->setDocumentTitle("");
    EXPECT_EQ(window->getName(), "Korvana");
    window->setDocumentTitle("racing *");
    EXPECT_EQ(window->getName(), "Korvana - racing *");

    window->setVisible(true);
    // The close button only hides the window, and its content is kept.
    window->closeButtonPressed();
    EXPECT_FALSE(window->isVisible());
    EXPECT_NE(window->getMainComponent(), nullptr);
}

TEST_F(MainWindowTest, BannerFollowsTheControllerState)
{
    auto window = makeWindow();
    auto* content = window->getMainComponent();
    EXPECT_FALSE(content->isBannerVisible());

    window->controllerStateChanged(false);
    // The change is applied through the message loop, so the banner appears only after pumping.
    EXPECT_FALSE(content->isBannerVisible()); // shown on the message thread
    EXPECT_TRUE(test::pumpUntil([&] { return content->isBannerVisible(); }));
    // Beside the menus, covering none of the editor.
    EXPECT_EQ(content->getBanner().getParentComponent(), window.get());
    EXPECT_FALSE(content->getBanner().getBounds().intersects(content->getBoundsInParent()));
    EXPECT_GT(content->getBanner().getX(), 100);

    window->controllerStateChanged(true);
    EXPECT_TRUE(test::pumpUntil([&] { return !content->isBannerVisible(); }));
}

TEST_F(MainWindowTest, BannerSaysWhatKeepsFramesAwayAndTheCornerWhoseGesturesAreInUse)
{
    withStatus = true;
    auto window = makeWindow();
    window->setVisible(true); // a hidden window does not follow the status
    auto* content = window->getMainComponent();
    const auto plainRequest = content->getBannerText();
    EXPECT_TRUE(plainRequest.contains("connect your Leap Motion Controller"));

    // Connected to a classic service that sends no frames: the banner shows although
    // the controller counts as connected, and says what to do.
    window->controllerStateChanged(true);
    Leap::LiveStatus live;
    live.state = Leap::LiveStatus::State::noFrames;
    live.dialect = Leap::ServiceDialect::classic;
    live.address = "ws://127.0.0.1:6437/v6.json";
    status = TrackingStatusText::describe(live, Leap::GestureOrigin::unknown);
    EXPECT_TRUE(dispatchUntil([&] { return content->isBannerVisible(); }));
    EXPECT_TRUE(content->getBannerText().contains("Allow Background Apps"));
    EXPECT_FALSE(content->getSourceLabel().isVisible());

    // Frames flow from the bridge: no banner; the corner names the bridge and the
    // built-in recognition.
    live.state = Leap::LiveStatus::State::streaming;
    live.dialect = Leap::ServiceDialect::bridge;
    status = TrackingStatusText::describe(live, Leap::GestureOrigin::builtIn);
    EXPECT_TRUE(dispatchUntil([&] { return !content->isBannerVisible(); }));
    EXPECT_TRUE(content->getSourceLabel().isVisible());
    EXPECT_EQ(content->getSourceLabel().getText(),
              "WebSocket bridge: built-in gesture recognition");

    // Disconnected while nothing has been tried: the plain request again.
    window->controllerStateChanged(false);
    // A default live status stands for nothing tried yet, which brings back the text seen before
    // any status.
    live = {};
    status = TrackingStatusText::describe(live, Leap::GestureOrigin::unknown);
    EXPECT_TRUE(dispatchUntil([&] { return content->isBannerVisible(); }));
    EXPECT_EQ(content->getBannerText(), plainRequest);
    EXPECT_FALSE(content->getSourceLabel().isVisible());
}

TEST_F(MainWindowTest, BackgroundPictureComesFromTheDocument)
{
    auto window = makeWindow();
    auto* content = window->getMainComponent();
    EXPECT_FALSE(content->getBackgroundImage().isValid());

    juce::Image picture(juce::Image::RGB, 64, 36, true);
    // One undo on the document's undo manager removes the picture again.
    document.setDocumentConfig(document.getDocumentConfig().withBackgroundImage(picture), true);
    EXPECT_EQ(content->getBackgroundImage().getWidth(), 64);

    document.getUndoManager().undo();
    EXPECT_FALSE(content->getBackgroundImage().isValid());
}

TEST_F(MainWindowTest, OnlyDocumentsAreDropTargetsTriedFromTheLast)
{
    auto window = makeWindow();
    auto* content = window->getMainComponent();
    // The content is interested when any of the dragged files is a .kvn document.
    EXPECT_TRUE(content->isInterestedInFileDrag({"/tmp/notes.txt", "/tmp/a.kvn"}));
    EXPECT_FALSE(content->isInterestedInFileDrag({"/tmp/notes.txt", "/tmp/picture.png"}));

    acceptedName = "b.kvn";
    // Dropped files are offered from last to first, and offering stops at the first accepted one.
    // c.kvn is refused, b.kvn is accepted, and a.kvn is never offered.
    content->filesDropped({"/tmp/a.kvn", "/tmp/b.kvn", "/tmp/c.kvn"}, 10, 10);
    EXPECT_EQ(offered, juce::StringArray({"c.kvn", "b.kvn"}));

    offered.clear();
    acceptedName = {};
    // A single non-document that is dropped is still offered, and the application's callback
    // refuses it.
    content->filesDropped({"/tmp/notes.txt"}, 10, 10);
    EXPECT_EQ(offered, juce::StringArray({"notes.txt"})); // refused by the application
}

TEST_F(MainWindowTest, MenusHoldTheirCommandsAndRecentFiles)
{
    auto window = makeWindow();
    EXPECT_EQ(window->getMenuBarNames(), juce::StringArray({"File", "Edit", "View", "Help"}));

    // Each item maps to a number: a command item to its ID, a separator to -1, and any other item
    // to 0.
    auto idsOf = [](const juce::PopupMenu& menu)
    {
        juce::Array<int> ids;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            ids.add(it.getItem().commandManager != nullptr ? it.getItem().itemID
                    : it.getItem().isSeparator             ? -1
                                                           : 0);
        return ids;
    };
    EXPECT_EQ(idsOf(window->getMenuForIndex(1, "Edit")),
              juce::Array<int>({CommandIds::undo, CommandIds::redo, -1, CommandIds::reconnectInput,
                                CommandIds::preferences}));
    EXPECT_EQ(idsOf(window->getMenuForIndex(2, "View")),
              juce::Array<int>(
                  {CommandIds::showConfigurationWindow, -1, CommandIds::showGestureHighlights}));
    // No item advertises a program that does not exist here.
    EXPECT_EQ(idsOf(window->getMenuForIndex(3, "Help")),
              juce::Array<int>({CommandIds::help, CommandIds::releaseNotes,
                                CommandIds::tryWithoutController, -1, CommandIds::configRepository,
                                CommandIds::tutorialVideos, CommandIds::website,
                                CommandIds::reportIssue, -1, CommandIds::about}));
    // Linux programs quit; the File menu ends with it.
    const auto file = idsOf(window->getMenuForIndex(0, "File"));
    // The File menu ends with exit, and its second item is newFromTemplate.
    EXPECT_EQ(file.getLast(), int(CommandIds::exit));
    EXPECT_EQ(file[1], int(CommandIds::newFromTemplate));
    juce::ApplicationCommandInfo quit(CommandIds::exit);
    // Exit is described with the short name "Quit".
    CommandCatalogue::describe(CommandIds::exit, quit, {"File", "Edit", "View", "Help"}, {});
    EXPECT_EQ(quit.shortName, "Quit");

    // A recent file opens through the application.
    const auto temp = juce::File::createTempFile(".kvn");
    temp.replaceWithText("x");
    recent.addFile(temp);
    // The first recent-file item opens its file through the shared openDocument callback.
    window->menuItemSelected(CommandIds::firstRecentFile, 0);
    EXPECT_EQ(offered, juce::StringArray(temp.getFileName()));
    temp.deleteFile();
}

} // namespace korvana
