// The real program, driven as a person uses it: started with a home of its own on the
// test's X display, typed at with xdotool, and watched through what another X client
// sees.

#include "FrameStamper.h"
#include "ProgramJourneyTest.h"
#include "ScreenCapture.h"

#include "document/DocumentConfig.h"
#include "document/DocumentWriter.h"
#include "document/GestureConfig.h"

#include <gtest/gtest.h>

#include "X11TestClient.h"

namespace korvana
{
namespace
{
using test::KorvanaProcess;
using test::TestHome;

constexpr GestureCode rightHandClosed = 0x10422;
constexpr GestureCode leftHandClosed = 0x10421;

class AppJourneyTest : public test::ProgramJourneyTest
{
protected:
    /** The action kind bound to the code in a saved document, or -1. */
    static int actionIn(const juce::File& document, GestureCode code)
    {
        const auto xml = juce::XmlDocument::parse(document);
        auto* leap = xml != nullptr ? xml->getChildByName("leap") : nullptr;
        auto* gestures = leap != nullptr ? leap->getChildByName("gestures") : nullptr;
        if (gestures != nullptr)
            for (auto* gesture : gestures->getChildWithTagNameIterator("gesture"))
                if (gesture->getIntAttribute("type") == code)
                    return gesture->getIntAttribute("action");
        return -1;
    }
};
} // namespace

TEST_F(AppJourneyTest, FirstStartShowsTheWindowWithTheBannerUntilFramesFlow)
{
    LoopbackTrackingServer service; // listening, but silent: no controller yet
    {
        juce::StringPairArray settings;
        settings.set("trackingServiceAddress", service.getAddress());
        home.writeSettings(settings);
    }

    KorvanaProcess app(home, {});
    const auto window = app.waitForWindow("^Korvana - ");
    ASSERT_NE(window, 0u) << app.getErrorOutput();
    EXPECT_EQ(test::windowName(window), "Korvana - untitled");
    // The first start opens the help beside the window.
    const auto help = app.waitForWindow("^Korvana Help$");
    EXPECT_NE(help, 0u) << app.visibleWindowNames().joinIntoString(", ");
    test::saveScreenshot("first-start-help");

    EXPECT_TRUE(test::waitUntil([&] { return bannerShows(window); }, 10000));
    test::saveScreenshot("main-window-not-connected");

    service.send(LoopbackTrackingServer::versionMessage());
    service.send(LoopbackTrackingServer::deviceEvent(true, true));
    service.sendFrames(grab(), true);
    EXPECT_TRUE(test::waitUntil([&] { return !bannerShows(window); }, 10000));
    test::saveScreenshot("main-window-connected");

    // An unchanged document quits without a question.
    EXPECT_EQ(app.quitWithKeys(window), 0) << app.getErrorOutput();

    const auto saved = home.readSettings();
    EXPECT_EQ(saved["firstLaunch"], "0");
    EXPECT_TRUE(saved["mainWindowState"].isNotEmpty());
    EXPECT_EQ(saved["trackingServiceAddress"], juce::String(service.getAddress()));
}

TEST_F(AppJourneyTest, AProfileOnTheCommandLineTurnsTheClosedHandIntoAKey)
{
    test::X11TestClient observer;
    ASSERT_TRUE(observer.isOpen());
    const int keyA = observer.keycode(XK_a);
    const auto profile = writeProfile("closed", keyA);

    LoopbackTrackingServer service;
    home.writeSettings(hiddenOnService(service));

    KorvanaProcess app(home, {profile.getFullPathName()});
    ASSERT_TRUE(waitUntilStarted()) << app.getErrorOutput();
    EXPECT_TRUE(app.visibleWindowNames().isEmpty());
    juce::Thread::sleep(500); // the document is swapped in on the next message

    // A held key would repeat; only the program's own presses are counted.
    XAutoRepeatOff(observer.display);
    XSetInputFocus(observer.display, observer.window, RevertToPointerRoot, CurrentTime);
    observer.takeEvents();
    service.send(LoopbackTrackingServer::versionMessage());
    service.send(LoopbackTrackingServer::deviceEvent(true, true));
    service.sendFrames(grab(), true);

    // Two open-fist-open cycles: the key goes down and up twice.
    std::vector<std::pair<int, bool>> seen;
    test::waitUntil(
        [&]
        {
            for (const auto& event : observer.takeEvents())
                if (event.type == KeyPress || event.type == KeyRelease)
                    seen.emplace_back(int(event.xkey.keycode), event.type == KeyPress);
            return seen.size() >= 4;
        },
        15000);
    const std::vector<std::pair<int, bool>> expected = {
        {keyA, true}, {keyA, false}, {keyA, true}, {keyA, false}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(observer.isKeyDown(keyA));
    XAutoRepeatOn(observer.display);

    app.terminate();
    EXPECT_EQ(app.waitForExit(10000), 0) << app.getErrorOutput();
}

TEST_F(AppJourneyTest, EndingTheProgramWhileTheHandIsClosedReleasesTheKey)
{
    test::X11TestClient observer;
    ASSERT_TRUE(observer.isOpen());
    const int keyA = observer.keycode(XK_a);
    const auto profile = writeProfile("closed", keyA);

    LoopbackTrackingServer service;
    home.writeSettings(hiddenOnService(service));

    // The hand stays closed after the first fist: the key stays down until the
    // program ends.
    const std::int64_t closedAt = 12440132937;
    std::vector<LoopbackTrackingServer::RecordedFrame> untilClosed;
    for (const auto& frame : grab())
        if (frame.timestamp <= closedAt + 50000)
            untilClosed.push_back(frame);

    for (const bool bySignal : {true, false})
    {
        SCOPED_TRACE(bySignal ? "terminated" : "quit from the menu key");
        KorvanaProcess app(home, {profile.getFullPathName()});
        ASSERT_TRUE(waitUntilStarted()) << app.getErrorOutput();
        juce::Thread::sleep(500);

        XAutoRepeatOff(observer.display);
        XSetInputFocus(observer.display, observer.window, RevertToPointerRoot, CurrentTime);
        observer.takeEvents();
        service.send(LoopbackTrackingServer::versionMessage());
        service.send(LoopbackTrackingServer::deviceEvent(true, true));
        service.sendFrames(untilClosed, true);
        service.sendFrames(test::heldFist(untilClosed.back(), 60000), true);
        ASSERT_TRUE(test::waitUntil([&] { return observer.isKeyDown(keyA); }, 10000));

        if (bySignal)
        {
            app.terminate();
        }
        else
        {
            // Ctrl+Q reaches the program through its (hidden) window's key mappings
            // only when shown: show it with a second start, then quit.
            KorvanaProcess(home, {}).waitForExit(10000);
            const auto window = app.waitForWindow("^Korvana - ");
            ASSERT_NE(window, 0u);
            app.quitWithKeys(window);
        }
        EXPECT_EQ(app.waitForExit(15000), 0) << app.getErrorOutput();
        EXPECT_FALSE(observer.isKeyDown(keyA));
        service.discardQueued();
        XAutoRepeatOn(observer.display);
    }
}

TEST_F(AppJourneyTest, SavingAndTheQuestionBeforeQuitting)
{
    const auto profile = writeProfile("racing", 38);
    home.writeSettings(notFirstLaunch());

    KorvanaProcess app(home, {profile.getFullPathName()});
    auto window = app.waitForWindow("^Korvana - racing$");
    ASSERT_NE(window, 0u) << app.getErrorOutput();

    // File > Switch Actions (second from the bottom of the menu) changes the document.
    auto switchActions = [&]
    {
        const auto bounds = test::windowBounds(window);
        // The keys go to the menu once it is open, however busy the machine is; a
        // click made before the program knew what lies under the pointer is
        // repeated.
        unsigned long menu = 0;
        for (int attempt = 0; attempt < 3 && menu == 0; ++attempt)
        {
            hoverAndClick({bounds.getX() + 20, bounds.getY() + 10});
            menu = app.waitForWindow("^menu$", 10000);
        }
        ASSERT_NE(menu, 0u);
        test::xdotool({"key", "Up", "Up", "Return"});
    };
    switchActions();
    ASSERT_TRUE(
        test::waitUntil([&] { return test::windowName(window) == "Korvana - racing *"; }, 10000))
        << test::windowName(window);
    test::saveScreenshot("main-window-changed");

    test::pressKeys(window, "ctrl+s");
    ASSERT_TRUE(
        test::waitUntil([&] { return test::windowName(window) == "Korvana - racing"; }, 10000));
    EXPECT_EQ(actionIn(profile, leftHandClosed), int(ActionKind::keyPress));

    switchActions();
    ASSERT_TRUE(
        test::waitUntil([&] { return test::windowName(window) == "Korvana - racing *"; }, 10000));

    // Ctrl+Q asks first; Escape answers "Cancel" and the program goes on.
    auto question = app.pressKeysForWindow(window, "ctrl+q", "Closing document");
    ASSERT_NE(question, 0u) << app.visibleWindowNames().joinIntoString(", ");
    test::saveScreenshot("quit-question");
    test::pressKeys(question, "Escape");
    EXPECT_TRUE(test::waitUntil([&] { return app.visibleWindowNames().size() == 1; }, 10000));
    EXPECT_TRUE(app.isRunning());
    EXPECT_EQ(test::windowName(window), "Korvana - racing *");

    // Return answers "Save": saved, then quit.
    question = app.pressKeysForWindow(window, "ctrl+q", "Closing document");
    ASSERT_NE(question, 0u);
    test::pressKeys(question, "Return");
    EXPECT_EQ(app.waitForExit(15000), 0) << app.getErrorOutput();
    EXPECT_EQ(actionIn(profile, rightHandClosed), int(ActionKind::keyPress));
    EXPECT_NE(actionIn(profile, leftHandClosed), int(ActionKind::keyPress));
}

TEST_F(AppJourneyTest, ASecondStartHandsItsDocumentOverAndEnds)
{
    home.writeSettings(notFirstLaunch());
    const auto other = writeProfile("other", 38);

    KorvanaProcess first(home, {});
    const auto window = first.waitForWindow("^Korvana - ");
    ASSERT_NE(window, 0u) << first.getErrorOutput();
    ASSERT_TRUE(waitUntilStarted());

    {
        KorvanaProcess second(home, {other.getFullPathName()});
        EXPECT_EQ(second.waitForExit(10000), 0) << second.getErrorOutput();
    }
    EXPECT_TRUE(
        test::waitUntil([&] { return test::windowName(window) == "Korvana - other"; }, 10000))
        << test::windowName(window);

    // Hidden with Ctrl+W, shown again by a plain second start.
    test::pressKeys(window, "ctrl+w");
    ASSERT_TRUE(test::waitUntil([&] { return first.visibleWindowNames().isEmpty(); }, 10000));
    {
        KorvanaProcess second(home, {});
        EXPECT_EQ(second.waitForExit(10000), 0);
    }
    EXPECT_NE(first.waitForWindow("^Korvana - other$", 5000), 0u);
    EXPECT_TRUE(first.isRunning());
}

TEST_F(AppJourneyTest, AnUnreadableSettingsFileIsKeptAsideAndTheUserTold)
{
    const juce::String garbage = "<PROPERTIES><VALUE name=\"hudPosition\" val=\"3\"";
    home.settingsFile().getParentDirectory().createDirectory();
    ASSERT_TRUE(home.settingsFile().replaceWithText(garbage));

    KorvanaProcess app(home, {});
    const auto warning = app.waitForWindow("Settings Reset");
    ASSERT_NE(warning, 0u) << app.visibleWindowNames().joinIntoString(", ");
    test::saveScreenshot("settings-reset-warning");
    EXPECT_EQ(home.settingsFile().getSiblingFile("Korvana.settings.bad").loadFileAsString(),
              garbage);
    EXPECT_TRUE(app.getErrorOutput().contains("Korvana.settings.bad"));

    test::pressKeys(warning, "Return");
    const auto window = app.waitForWindow("^Korvana - ");
    ASSERT_NE(window, 0u);
    EXPECT_EQ(app.quitWithKeys(window), 0);
    EXPECT_NE(juce::XmlDocument::parse(home.settingsFile()), nullptr);
}

TEST_F(AppJourneyTest, CommandLineAnswersAndRefusals)
{
    struct Case
    {
        juce::StringArray arguments;
        KorvanaProcess::Environment environment;
        int exitCode;
        const char* stdErrContains;
    };
    const Case cases[] = {
        {{"--version"}, {}, 0, ""},
        {{"--help"}, {}, 0, ""},
        {{}, {{"DISPLAY", ""}}, 1, "cannot open the X display"},
        {{"--no-such-option", "--version"}, {}, 0, ""},
    };
    for (const auto& c : cases)
    {
        KorvanaProcess app(home, c.arguments, c.environment);
        EXPECT_EQ(app.waitForExit(10000), c.exitCode) << c.arguments.joinIntoString(" ");
        EXPECT_TRUE(app.getErrorOutput().contains(c.stdErrContains)) << app.getErrorOutput();
    }

    // A file that is not a document is reported and the program starts anyway.
    KorvanaProcess app(home, {"notes.txt"});
    EXPECT_NE(app.waitForWindow("^Korvana - untitled$"), 0u);
    EXPECT_TRUE(app.getErrorOutput().contains("\"notes.txt\" is not a Korvana document"))
        << app.getErrorOutput();
}

} // namespace korvana
