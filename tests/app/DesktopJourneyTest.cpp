// The real program on a desktop of the test's own (an X server of a chosen size with
// a real window manager), used as a person uses it and checked through what the
// window manager and another X client see: the window fits the screen, keeps its
// place, its dialogs belong to it, it names itself and its icon, the keyboard works
// in it, and its hints reach the desktop's notification server.

#include "DesktopSession.h"
#include "FakeNotificationServer.h"
#include "PrivateSessionBus.h"
#include "ProgramJourneyTest.h"
#include "TestScreenshots.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
using test::DesktopSession;
using test::KorvanaProcess;

class DesktopJourneyTest : public test::ProgramJourneyTest
{
protected:
    /** A desktop of this size; skips the test where none can be made. */
    void startDesktop(int width, int height)
    {
        if (!DesktopSession::isAvailable())
            GTEST_SKIP() << "needs Xvfb, xprop and a window manager (openbox or xfwm4)";
        desktop = std::make_unique<DesktopSession>(width, height);
        screen = {0, 0, width, height};
        ASSERT_TRUE(desktop->isReady()) << "the window manager did not start";
    }

    /** The program, started before and without a controller, its window shown. */
    unsigned long startProgram(juce::StringPairArray settings = notFirstLaunch())
    {
        home.writeSettings(settings);
        app = std::make_unique<KorvanaProcess>(home, juce::StringArray());
        const auto window = app->waitForWindow("^Korvana - ", 20000);
        EXPECT_TRUE(waitUntilStarted());
        return window;
    }

    /** Chooses the item at this position (separators not counted, every item
        enabled) of a menu; -1 chooses the last item. */
    /** Waits until no visible window of the program has this name. */
    bool waitUntilGone(const juce::String& name)
    {
        return test::waitUntil([&] { return !app->visibleWindowNames().contains(name); }, 15000);
    }

    /** The window's inside (below the title bar) as another client sees it. */
    static juce::Image captureClient(unsigned long window)
    {
        return test::captureScreen(test::windowBounds(window));
    }

    /** Whether a scroll bar runs along the right or the bottom edge of the picture. */
    static bool showsScrollBar(const juce::Image& image)
    {
        const auto isBar = [](juce::Colour c)
        {
            const int r = c.getRed();
            return (std::abs(r - 0x66) < 12 || std::abs(r - 0x99) < 12) && r == c.getGreen() &&
                   r == c.getBlue();
        };
        int right = 0, bottom = 0;
        for (int y = 30; y < image.getHeight(); ++y)
            right += isBar(image.getPixelAt(image.getWidth() - 5, y)) ? 1 : 0;
        for (int x = 0; x < image.getWidth(); ++x)
            bottom += isBar(image.getPixelAt(x, image.getHeight() - 5)) ? 1 : 0;
        return right > (image.getHeight() - 30) / 2 || bottom > image.getWidth() / 2;
    }

    /** Whether the right panel's outline shows near the bottom right corner (the
        editor is centred, so within a tenth of the window's size): the whole
        editor is in the window. */
    static bool showsEditorsCorner(const juce::Image& image)
    {
        const int w = image.getWidth(), h = image.getHeight();
        for (int y = h - juce::jmax(40, h / 10); y < h; ++y)
            for (int x = w - juce::jmax(40, w / 10); x < w; ++x)
            {
                const auto c = image.getPixelAt(x, y);
                if (c.getRed() > 60 && c.getRed() < 150 && c.getRed() == c.getGreen() &&
                    c.getGreen() == c.getBlue())
                    return true;
            }
        return false;
    }

    static unsigned long transientFor(unsigned long window)
    {
        const auto text = DesktopSession::property(window, "WM_TRANSIENT_FOR");
        return (unsigned long)text.fromLastOccurrenceOf("0x", false, false).getHexValue64();
    }

    /** Waits until the window manager has framed the window and the program has
        fitted it, frame and all, on the screen; the window's inside then. */
    juce::Rectangle<int> waitUntilSettled(unsigned long window)
    {
        juce::Rectangle<int> bounds;
        test::waitUntil(
            [&]
            {
                bounds = test::windowBounds(window);
                const auto frame = DesktopSession::frameExtents(window);
                return frame.size() == 4 &&
                       screen.contains(bounds.withLeft(bounds.getX() - frame[0])
                                           .withTop(bounds.getY() - frame[2])
                                           .withRight(bounds.getRight() + frame[1])
                                           .withBottom(bounds.getBottom() + frame[3]));
            },
            10000);
        return bounds;
    }

    juce::Rectangle<int> screen;
    std::unique_ptr<DesktopSession> desktop;
    std::unique_ptr<KorvanaProcess> app;
};
} // namespace

TEST_F(DesktopJourneyTest, TheWholeEditorShowsOnSmallAndLargeScreens)
{
    for (const auto& size : {juce::Point<int>(1280, 800), juce::Point<int>(1920, 1080)})
    {
        SCOPED_TRACE(juce::String(size.x) + "x" + juce::String(size.y));
        app = nullptr;
        desktop = nullptr;
        startDesktop(size.x, size.y);
        if (IsSkipped() || HasFatalFailure())
            return;
        const auto window = startProgram();
        ASSERT_NE(window, 0u) << app->getErrorOutput();

        // The window with its frame comes to lie on the screen.
        juce::Rectangle<int> bounds, framed;
        EXPECT_TRUE(test::waitUntil(
            [&]
            {
                bounds = test::windowBounds(window);
                const auto frame = DesktopSession::frameExtents(window);
                if (frame.size() != 4)
                    return false;
                framed = bounds.withLeft(bounds.getX() - frame[0])
                             .withTop(bounds.getY() - frame[2])
                             .withRight(bounds.getRight() + frame[1])
                             .withBottom(bounds.getBottom() + frame[3]);
                return juce::Rectangle<int>(0, 0, size.x, size.y).contains(framed);
            },
            10000))
            << framed.toString();

        // The whole editor, its bottom right corner included, once it has painted.
        juce::Image shown;
        EXPECT_TRUE(test::waitUntil(
            [&]
            {
                shown = captureClient(window);
                return showsEditorsCorner(shown);
            },
            10000));
        test::saveScreenshot(
            "desktop-main-window-" + juce::String(size.x) + "x" + juce::String(size.y), bounds);
        EXPECT_FALSE(showsScrollBar(shown));

        // Larger than the editor: allowed, and the editor grows with the window.
        if (size.x > 1280)
        {
            test::xdotool({"windowsize", juce::String((juce::int64)window), "1800", "1000"});
            ASSERT_TRUE(test::waitUntil(
                [&] { return test::windowBounds(window).getWidth() == 1800; }, 10000))
                << test::windowBounds(window).toString();
            ASSERT_TRUE(test::waitUntil(
                [&]
                {
                    const auto large = captureClient(window);
                    return !showsScrollBar(large) && showsEditorsCorner(large);
                },
                10000));
            test::saveScreenshot("desktop-main-window-1800x1000", test::windowBounds(window));
        }
        EXPECT_EQ(app->quitWithKeys(window), 0);
    }
}

TEST_F(DesktopJourneyTest, HidingAndShowingLeavesTheWindowWhereItWas)
{
    startDesktop(1280, 1024);
    if (IsSkipped() || HasFatalFailure())
        return;
    auto window = startProgram();
    ASSERT_NE(window, 0u) << app->getErrorOutput();
    waitUntilSettled(window);
    // Where the window manager put it, once it holds still.
    juce::Rectangle<int> placed;
    test::waitUntil(
        [&]
        {
            const auto now = test::windowBounds(window);
            const bool still = now == placed && !DesktopSession::frameExtents(window).isEmpty();
            placed = now;
            return still;
        },
        10000);

    for (int round = 1; round <= 3; ++round)
    {
        SCOPED_TRACE(round);
        test::pressKeys(window, "ctrl+w");
        ASSERT_TRUE(test::waitUntil([&] { return app->visibleWindowNames().isEmpty(); }, 10000));
        EXPECT_EQ(KorvanaProcess(home, {}).waitForExit(10000), 0); // shows it again
        window = app->waitForWindow("^Korvana - ");
        ASSERT_NE(window, 0u);
        EXPECT_TRUE(test::waitUntil(
            [&] { return test::windowBounds(window).getPosition() == placed.getPosition(); },
            10000))
            << test::windowBounds(window).toString() << " instead of " << placed.toString();
    }
}

TEST_F(DesktopJourneyTest, TheSaveDialogTakesATypedNameAndBelongsToTheWindow)
{
    startDesktop(1280, 1024);
    if (IsSkipped() || HasFatalFailure())
        return;
    const auto window = startProgram();
    ASSERT_NE(window, 0u) << app->getErrorOutput();

    // Escape cancels the dialog also while a name is being typed.
    const auto first = app->pressKeysForWindow(window, "ctrl+shift+s", "^Save as a Korvana file");
    ASSERT_NE(first, 0u) << app->visibleWindowNames().joinIntoString(", ");
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return test::xdotool({"getwindowfocus"}).trim().getLargeIntValue() ==
                   (juce::int64)first;
        },
        10000));
    test::xdotool({"type", "--delay", "20", "not this"});
    test::xdotool({"key", "Escape"});
    EXPECT_TRUE(waitUntilGone("Save as a Korvana file..."));
    EXPECT_EQ(test::windowName(window), "Korvana - untitled");

    // The close button in its title bar cancels it too, as a click there does on any
    // window (the window manager asks the window to close).
    const auto closing = app->pressKeysForWindow(window, "ctrl+shift+s", "^Save as a Korvana file");
    ASSERT_NE(closing, 0u) << app->visibleWindowNames().joinIntoString(", ");
    {
        const auto frame = DesktopSession::frameExtents(closing);
        ASSERT_EQ(frame.size(), 4);
        // The rightmost button of the title bar, half a bar's height from the
        // frame's right edge.
        const auto bounds = test::windowBounds(closing);
        test::xdotool({"mousemove", juce::String(bounds.getRight() + frame[1] - frame[2] / 2),
                       juce::String(bounds.getY() - frame[2] / 2)});
        test::xdotool({"click", "1"});
    }
    EXPECT_TRUE(waitUntilGone("Save as a Korvana file..."));
    EXPECT_EQ(test::windowName(window), "Korvana - untitled");

    const auto dialog = app->pressKeysForWindow(window, "ctrl+shift+s", "^Save as a Korvana file");
    ASSERT_NE(dialog, 0u) << app->visibleWindowNames().joinIntoString(", ");
    // Kept with its window, and, once it has the keyboard, the file name takes what
    // is typed.
    EXPECT_TRUE(test::waitUntil([&] { return transientFor(dialog) == window; }, 10000))
        << transientFor(dialog);
    // It has the desktop's title bar and frame, like every other window.
    const auto frame = DesktopSession::frameExtents(dialog);
    ASSERT_EQ(frame.size(), 4);
    EXPECT_GT(frame[2], 10) << "the save dialog has no title bar";
    EXPECT_TRUE(test::waitUntil(
        [&] {
            return test::xdotool({"getwindowfocus"}).trim().getLargeIntValue() ==
                   (juce::int64)dialog;
        },
        10000))
        << test::xdotool({"getwindowfocus"});
    test::saveScreenshot("desktop-save-dialog", test::windowBounds(dialog).expanded(8, 40));

    test::xdotool({"type", "--delay", "20", "road trip"});
    test::xdotool({"key", "Return"});
    EXPECT_TRUE(
        test::waitUntil([&] { return test::windowName(window) == "Korvana - road trip"; }, 15000))
        << test::windowName(window);
    juce::Array<juce::File> saved;
    home.root.findChildFiles(saved, juce::File::findFiles, true, "road trip.kvn");
    EXPECT_EQ(saved.size(), 1);
    home.root.findChildFiles(saved, juce::File::findFiles, true, "not this*");
    EXPECT_EQ(saved.size(), 1) << "the cancelled name was saved";
    EXPECT_EQ(app->quitWithKeys(window), 0);
}

TEST_F(DesktopJourneyTest, DialogsStayAboveTheWindowAndTheKeyboardWorksInThem)
{
    startDesktop(1280, 1024);
    if (IsSkipped() || HasFatalFailure())
        return;
    const auto window = startProgram();
    ASSERT_NE(window, 0u) << app->getErrorOutput();

    // The window tells the desktop whose it is: the class of the desktop entry and
    // the program's icon.
    EXPECT_TRUE(DesktopSession::property(window, "WM_CLASS")
                    .contains("\"korvana\", \"org.korvana.Korvana\""))
        << DesktopSession::property(window, "WM_CLASS");
    EXPECT_TRUE(DesktopSession::property(window, "_NET_WM_ICON").contains("Icon (64 x 64)"))
        << DesktopSession::property(window, "_NET_WM_ICON").substring(0, 80);

    // Edit > Preferences... (Undo and Redo are off)
    const auto preferences = chooseMenuItem(*app, window, 1, -1, "^Preferences$");
    ASSERT_NE(preferences, 0u) << app->visibleWindowNames().joinIntoString(", ");
    EXPECT_EQ(transientFor(preferences), window);
    EXPECT_TRUE(DesktopSession::property(preferences, "WM_CLASS").contains("org.korvana.Korvana"));

    // The panel opens with the keyboard focus on its first control ("Launch at
    // login"); Tab moves it on and back, Space switches the check box.
    const auto autostart = home.config.getChildFile("autostart/korvana.desktop");
    EXPECT_FALSE(autostart.exists());
    const auto ring = [&]
    {
        // Where the focus ring shows in the panel.
        const auto image = captureClient(preferences);
        juce::Rectangle<int> found;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt(x, y);
                if (std::abs(c.getRed() - 0x6c) < 20 && std::abs(c.getGreen() - 0xb4) < 20 &&
                    std::abs(c.getBlue() - 0xff) < 20)
                    found = found.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                            : found.getUnion({x, y, 1, 1});
            }
        return found;
    };
    juce::Rectangle<int> first;
    ASSERT_TRUE(test::waitUntil(
        [&]
        {
            first = ring();
            return !first.isEmpty();
        },
        10000))
        << "no control shows the keyboard focus";
    test::saveScreenshot("desktop-preferences-focus", test::windowBounds(preferences));
    test::pressKeys(preferences, "Tab");
    EXPECT_TRUE(test::waitUntil(
        [&]
        {
            const auto now = ring();
            return !now.isEmpty() && now != first;
        },
        10000))
        << "Tab did not move the focus";
    test::pressKeys(preferences, "shift+Tab");
    ASSERT_TRUE(test::waitUntil([&] { return ring() == first; }, 10000));
    test::pressKeys(preferences, "space");
    EXPECT_TRUE(test::waitUntil([&] { return autostart.existsAsFile(); }, 10000))
        << "Space did not switch on \"Launch at login\"";

    // A click on the main window leaves the preferences above it.
    const auto bounds = test::windowBounds(window);
    clickAt({bounds.getX() + 4, bounds.getY() + 300});
    EXPECT_TRUE(test::waitUntil(
        [&]
        {
            const auto order = DesktopSession::stackingOrder();
            return order.contains(window) && order.indexOf(preferences) > order.indexOf(window);
        },
        10000));

    // Escape closes it.
    test::pressKeys(preferences, "Escape");
    EXPECT_TRUE(waitUntilGone("Preferences"));
    EXPECT_EQ(app->quitWithKeys(window), 0);
}

TEST_F(DesktopJourneyTest, EveryHelpMenuItemOpensAPage)
{
    startDesktop(1280, 1024);
    if (IsSkipped() || HasFatalFailure())
        return;

    // The Help menu's items that open a page, separators not counted (item 2 starts
    // the demo, which the everyday journeys try). Each item is tried on a program of
    // its own.
    const std::pair<int, const char*> items[] = {
        {0, "Korvana Help"}, {1, "Korvana Release Notes"}, {3, "Korvana Help"}, {4, "Korvana Help"},
        {5, "Korvana Help"}, {6, "Korvana Help"},          {7, "About Korvana"}};
    for (const auto& [item, title] : items)
    {
        SCOPED_TRACE(item);
        const auto window = startProgram();
        ASSERT_NE(window, 0u) << app->getErrorOutput();
        const auto opened = chooseMenuItem(*app, window, 3, item, juce::String("^") + title + "$");
        ASSERT_NE(opened, 0u) << app->visibleWindowNames().joinIntoString(", ");
        if (item == 0)
        {
            // Escape closes the help window also while its page has the keyboard focus.
            const auto page = test::windowBounds(opened);
            ASSERT_TRUE(test::waitUntil([&] { return showsHelpPage(page); }, 30000));
            test::saveScreenshot("desktop-help-page", page);
            clickAt(page.getCentre());
            test::xdotool({"key", "Escape"});
        }
        else
        {
            test::pressKeys(opened, "Escape");
        }
        ASSERT_TRUE(waitUntilGone(title)) << app->visibleWindowNames().joinIntoString(", ");
        // It ends cleanly after its help showed.
        EXPECT_EQ(app->quitWithKeys(window), 0);
        app = nullptr;
    }
}

TEST_F(DesktopJourneyTest, TheHighlightsGoOutWhenTheServiceGoesAway)
{
    startDesktop(1280, 1024);
    if (IsSkipped() || HasFatalFailure())
        return;
    // Hints go to a notification server, as on most desktops: the bubble that
    // stands in for one (the controller gone, when the service goes) would cover
    // the editor's corner for a while.
    std::unique_ptr<test::PrivateSessionBus> bus;
    std::unique_ptr<test::FakeNotificationServer> notifications;
    if (test::PrivateSessionBus::isAvailable())
    {
        bus = std::make_unique<test::PrivateSessionBus>();
        notifications = std::make_unique<test::FakeNotificationServer>();
        ASSERT_TRUE(bus->isRunning() && notifications->isRunning());
    }
    auto service = std::make_unique<LoopbackTrackingServer>();
    auto settings = notFirstLaunch();
    settings.set("trackingServiceAddress", service->getAddress());
    // The heads-up windows ("Right Hand Gone") would cover the editor for a while.
    settings.set("showNotificationHud", "0");
    const auto window = startProgram(settings);
    ASSERT_NE(window, 0u) << app->getErrorOutput();
    ASSERT_TRUE(test::waitUntil([&] { return bannerShows(window); }, 10000));
    waitUntilSettled(window);

    // The editor below the menu bar, at rest, and how much of it differs later
    // (wherever the window manager keeps the window).
    const auto editorArea = [&] { return test::windowBounds(window).withTrimmedTop(24); };
    juce::Image rest;
    test::waitUntil(
        [&]
        {
            const auto now = test::captureScreen(editorArea());
            const bool still = test::sameImage(now, rest);
            rest = now;
            return still;
        },
        10000);
    const auto changedPixels = [&]
    {
        const auto now = test::captureScreen(editorArea());
        if (now.getBounds() != rest.getBounds())
            return now.getWidth() * now.getHeight();
        int changed = 0;
        for (int y = 0; y < now.getHeight(); ++y)
            for (int x = 0; x < now.getWidth(); ++x)
            {
                const auto a = now.getPixelAt(x, y), b = rest.getPixelAt(x, y);
                changed += std::abs(a.getBrightness() - b.getBrightness()) > 0.1f ? 1 : 0;
            }
        return changed;
    };

    service->send(LoopbackTrackingServer::versionMessage());
    service->send(LoopbackTrackingServer::deviceEvent(true, true));
    service->sendFrames(grab(), true);
    ASSERT_TRUE(test::waitUntil([&] { return changedPixels() > 500; }, 15000))
        << "the hand did not light up the editor";
    test::saveScreenshot("desktop-highlights-lit", test::windowBounds(window));

    // The service goes away while the hand is in view.
    service = nullptr;
    EXPECT_TRUE(test::waitUntil([&] { return changedPixels() < 50; }, 10000))
        << changedPixels() << " pixels still lit";
    test::saveScreenshot("desktop-highlights-after-the-service-went", test::windowBounds(window));
    EXPECT_TRUE(test::waitUntil([&] { return bannerShows(window); }, 10000));
    EXPECT_EQ(app->quitWithKeys(window), 0);
}

TEST_F(DesktopJourneyTest, HintsGoToTheDesktopsNotificationServer)
{
    if (!test::PrivateSessionBus::isAvailable())
        GTEST_SKIP() << "needs dbus-daemon";
    test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    test::FakeNotificationServer server;
    ASSERT_TRUE(server.isRunning());

    // No service: the program asks for the controller.
    LoopbackTrackingServer silent;
    auto settings = notFirstLaunch();
    settings.set("trackingServiceAddress", silent.getAddress());
    settings.set("hideWindowAtStartup", "1");
    home.writeSettings(settings);
    app = std::make_unique<KorvanaProcess>(home, juce::StringArray());

    ASSERT_TRUE(server.waitForNotifications(1, 20000)) << app->getErrorOutput();
    const auto sent = server.getNotifications().front();
    EXPECT_EQ(sent.appName, "Korvana");
    EXPECT_EQ(sent.appIcon, "korvana");
    EXPECT_EQ(sent.summary, "Korvana");
    EXPECT_EQ(sent.body, "Please connect your Leap Motion Controller to use Korvana");
    EXPECT_EQ(sent.desktopEntry, "org.korvana.Korvana");
    EXPECT_EQ(sent.imageWidth, 64);
    EXPECT_EQ(sent.imageBytes, std::size_t(64 * 64 * 4));
    EXPECT_GT(sent.timeoutMs, 0);

    // The controller comes: the hint goes.
    silent.send(LoopbackTrackingServer::versionMessage());
    silent.send(LoopbackTrackingServer::deviceEvent(true, true));
    silent.sendFrames(grab(), true);
    EXPECT_TRUE(test::waitUntil(
        [&]
        {
            const auto closed = server.getClosed();
            return std::find(closed.begin(), closed.end(), sent.id) != closed.end();
        },
        15000));
    app->terminate();
    EXPECT_EQ(app->waitForExit(10000), 0);
}

} // namespace korvana
