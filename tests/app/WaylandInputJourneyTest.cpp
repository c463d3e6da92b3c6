// The real program as on a Wayland desktop: its input and hotkeys go through the real
// xdg-desktop-portal, on a private session bus, to a desktop backend of our own that
// writes down what it was asked.

#include "FakeDesktopPortal.h"
#include "PrivateSessionBus.h"
#include "ProgramJourneyTest.h"

#include "document/DocumentConfig.h"
#include "document/DocumentWriter.h"
#include "document/GestureConfig.h"

#include <gtest/gtest.h>

#include <csignal>

namespace korvana
{
namespace
{
using test::FakeDesktopPortal;
using test::KorvanaProcess;

constexpr GestureCode rightHandClosed = 0x10422;
constexpr GestureCode rightHandOpened = 0x10412;
constexpr GestureCode rightHandTriggerMode = 0x10202;
constexpr GestureCode rightHandFingersSeen[] = {0x602, 0x1602, 0x2602, 0x3602};
constexpr int keyA = 38; // the X keycode; the kernel's is 30

class WaylandInputJourneyTest : public test::ProgramJourneyTest
{
protected:
    void SetUp() override
    {
        ProgramJourneyTest::SetUp();
        if (IsSkipped())
            return;
        if (!test::PrivateSessionBus::isAvailable())
            GTEST_SKIP() << "needs dbus-daemon";
        if (const auto missing = FakeDesktopPortal::missingPrograms(); missing.isNotEmpty())
            GTEST_SKIP() << "needs " << missing;
        bus = std::make_unique<test::PrivateSessionBus>();
        ASSERT_TRUE(bus->isRunning());
    }

    /** The right hand's fist types 'a', the open hand holds the left button, entering
        trigger mode moves the pointer right, and each change of the fingers seen
        scrolls. */
    juce::File writeProfile()
    {
        std::map<GestureCode, GestureConfig> bindings;
        bindings[rightHandClosed] =
            GestureConfig(rightHandClosed, ActionKind::keyPress, juce::ModifierKeys(), 'A',
                          juce::uint32(keyA), {}, {});
        bindings[rightHandOpened] = GestureConfig(rightHandOpened, ActionKind::leftClick,
                                                  juce::ModifierKeys(), 0, 0, {}, {});
        bindings[rightHandTriggerMode] = GestureConfig(
            rightHandTriggerMode, ActionKind::mouseMoveRight, juce::ModifierKeys(), 0, 0, {}, {});
        for (const auto code : rightHandFingersSeen)
            bindings[code] =
                GestureConfig(code, ActionKind::scrollDown, juce::ModifierKeys(), 0, 0, {}, {});
        const auto file = home.root.getChildFile("closed.kvn");
        EXPECT_TRUE(DocumentWriter::write(DocumentConfig(), bindings, file).wasOk());
        return file;
    }

    /** The recorded hand, from the frame after `after` up to and including `until`. */
    static std::vector<LoopbackTrackingServer::RecordedFrame> grabBetween(std::int64_t after,
                                                                          std::int64_t until)
    {
        std::vector<LoopbackTrackingServer::RecordedFrame> part;
        for (const auto& frame : grab())
            if (frame.timestamp > after && frame.timestamp <= until)
                part.push_back(frame);
        return part;
    }

    /** The input calls the desktop received, in order. */
    static juce::StringArray inputCalls(const FakeDesktopPortal& portal)
    {
        juce::StringArray calls;
        for (const auto& line : portal.readLog())
            if (line.startsWith("key ") || line.startsWith("button ") ||
                line.startsWith("motion ") || line.startsWith("axis"))
                calls.add(line);
        return calls;
    }

    static bool waitForCalls(const FakeDesktopPortal& portal, int count)
    {
        return test::waitUntil([&] { return inputCalls(portal).size() >= count; }, 20000);
    }

    std::unique_ptr<test::PrivateSessionBus> bus;
};
} // namespace

TEST_F(WaylandInputJourneyTest, GesturesBecomePortalInputAndHotkeysComeFromTheDesktop)
{
    FakeDesktopPortal portal({});
    ASSERT_TRUE(portal.isRunning()) << portal.getProblem();
    const auto profile = writeProfile();

    LoopbackTrackingServer service;
    auto settings = notFirstLaunch();
    settings.set("trackingServiceAddress", service.getAddress());
    settings.set("hotKeyToggleActionsActive", // Ctrl+Shift+F5
                 juce::String(juce::KeyPress::F5Key) + " 71 3");
    home.writeSettings(settings);

    KorvanaProcess app(home, {profile.getFullPathName()}, portal.waylandEnvironment());
    const auto window = app.waitForWindow("^Korvana - closed");
    ASSERT_NE(window, 0u) << app.getErrorOutput();

    // The desktop was asked once, for keyboard and pointer, and said yes.
    ASSERT_TRUE(portal.waitForLine("start 0")) << portal.readLog().joinIntoString("\n");
    // Every hotkey function is offered to the desktop, the stored key as the preferred one.
    ASSERT_TRUE(portal.waitForLine("bind toggle-right")) << app.getErrorOutput();
    const auto log = portal.readLog();
    EXPECT_TRUE(log.contains("select-devices 3"));
    EXPECT_TRUE(log.contains("bind toggle-sleep CTRL+SHIFT+F5"));
    EXPECT_TRUE(log.contains("bind toggle-left -"));
    EXPECT_TRUE(log[0].startsWith("create-session")) << log[0];

    // Opening, closing and opening the hand again.
    service.send(LoopbackTrackingServer::versionMessage());
    service.send(LoopbackTrackingServer::deviceEvent(true, true));
    service.sendFrames(grabBetween(0, 12441000000), true);
    ASSERT_TRUE(waitForCalls(portal, 7)) << inputCalls(portal).joinIntoString("\n");
    // The frames stop: the open hand's button is let go within half a second.
    ASSERT_TRUE(waitForCalls(portal, 8)) << inputCalls(portal).joinIntoString("\n");

    // The same as the desktop's own shortcut would: actions off, so the second fist
    // types nothing.
    KorvanaProcess action(home, {"--action", "toggle-sleep"}, portal.waylandEnvironment());
    EXPECT_EQ(action.waitForExit(10000), 0) << action.getErrorOutput();
    ASSERT_NE(app.waitForWindow("\\(disabled\\)$"), 0u);
    service.sendFrames(grabBetween(12441000000, 12442000000), true);
    ASSERT_TRUE(service.waitUntilSent());
    juce::Thread::sleep(1000); // no state tells that nothing happened; the frames take ms

    // The desktop's shortcut switches actions on again: the fingers scroll again and
    // the open hand holds its button again (the fist's release finds nothing pressed,
    // so no key comes up).
    ASSERT_TRUE(portal.activateShortcut("toggle-sleep"));
    ASSERT_TRUE(
        test::waitUntil([&] { return !test::windowName(window).contains("disabled"); }, 10000));
    service.sendFrames(grabBetween(12442000000, 12443000000), true);
    ASSERT_TRUE(waitForCalls(portal, 10)) << inputCalls(portal).joinIntoString("\n");

    // The preferences say how input and hotkeys reach this desktop.
    const auto bounds = test::windowBounds(window);
    test::xdotool({"windowactivate", "--sync", juce::String(window)});
    clickAt({bounds.getX() + 70, bounds.getY() + 10}); // Edit
    juce::Thread::sleep(400);
    test::xdotool({"key", "Up", "Return"}); // its last item, Preferences...
    const auto preferences = app.waitForWindow("^Preferences$", 5000);
    ASSERT_NE(preferences, 0u) << app.visibleWindowNames().joinIntoString(", ");
    juce::Thread::sleep(600); // the status is read twice a second
    test::saveScreenshot("preferences-wayland-portal", test::windowBounds(preferences));
    test::pressKeys(preferences, "Escape");

    EXPECT_EQ(app.quitWithKeys(window), 0) << app.getErrorOutput();
    // Quitting lets go of the held button before the session closes.
    EXPECT_TRUE(portal.waitForLine("close remote-desktop"));
    const auto expected = juce::StringArray(
        {"motion 10 0", "button 272 1", "axis-discrete 0 1", "button 272 0", "key 30 1", "key 30 0",
         "button 272 1", "button 272 0", "axis-discrete 0 1", "button 272 1", "button 272 0"});
    EXPECT_EQ(inputCalls(portal), expected) << portal.readLog().joinIntoString("\n");
    const auto final = portal.readLog();
    int lastRelease = -1;
    for (int i = 0; i < final.size(); ++i)
        if (final[i] == "button 272 0")
            lastRelease = i;
    EXPECT_GT(final.indexOf("close remote-desktop"), lastRelease);
    EXPECT_TRUE(final.contains("close global-shortcuts"));
}

TEST_F(WaylandInputJourneyTest, ARefusalIsReportedInputStaysOffAndReconnectAsksAgain)
{
    FakeDesktopPortal::Options options;
    options.startResponse = 1; // the user says no
    FakeDesktopPortal portal(options);
    ASSERT_TRUE(portal.isRunning()) << portal.getProblem();
    const auto profile = writeProfile();

    // Without a running program an action has nowhere to go; a wrong name is refused.
    {
        KorvanaProcess alone(home, {"--action", "toggle-sleep"}, portal.waylandEnvironment());
        EXPECT_EQ(alone.waitForExit(10000), 1);
        EXPECT_TRUE(alone.getErrorOutput().contains("not running")) << alone.getErrorOutput();
        KorvanaProcess wrong(home, {"--action", "sleep"}, portal.waylandEnvironment());
        EXPECT_EQ(wrong.waitForExit(10000), 2);
        EXPECT_TRUE(wrong.getErrorOutput().contains("unknown action")) << wrong.getErrorOutput();
    }

    LoopbackTrackingServer service;
    auto settings = hiddenOnService(service);
    settings.set("selectedGuiLanguage", "Korean");
    home.writeSettings(settings);
    KorvanaProcess app(home, {profile.getFullPathName()}, portal.waylandEnvironment());

    const auto alert = app.waitForWindow(
        juce::String(juce::CharPointer_UTF8("^\xec\x9e\x85\xeb\xa0\xa5\xec\x9d\xb4 "
                                            "\xed\x97\x88\xec\x9a\xa9\xeb\x90\x98\xec\xa7\x80 "
                                            "\xec\x95\x8a\xec\x9d\x8c$")), // "입력이 허용되지 않음"
        20000);
    ASSERT_NE(alert, 0u) << app.getErrorOutput() << portal.readLog().joinIntoString("\n");
    test::saveScreenshot("wayland-input-not-allowed-ko");
    EXPECT_TRUE(app.getErrorOutput().contains("not allowed")) << app.getErrorOutput();

    service.send(LoopbackTrackingServer::versionMessage());
    service.send(LoopbackTrackingServer::deviceEvent(true, true));
    service.sendFrames(grab(), true);
    ASSERT_TRUE(service.waitUntilSent());

    // "Reconnect Input" (the default button) asks the desktop again.
    test::pressKeys(alert, "Return");
    ASSERT_TRUE(test::waitUntil(
        [&]
        {
            return portal.readLog().indexOf("start 1", false,
                                            1 + portal.readLog().indexOf("start 1")) >= 0;
        },
        15000))
        << portal.readLog().joinIntoString("\n");

    EXPECT_TRUE(app.isRunning());
    EXPECT_TRUE(inputCalls(portal).isEmpty()) << inputCalls(portal).joinIntoString("\n");
    app.terminate();
    EXPECT_EQ(app.waitForExit(15000), 0) << app.getErrorOutput();
}

TEST_F(WaylandInputJourneyTest, WhenTheProgramIsKilledTheDesktopEndsItsSessionAndWithItTheKey)
{
    FakeDesktopPortal portal({});
    ASSERT_TRUE(portal.isRunning()) << portal.getProblem();
    const auto profile = writeProfile();
    LoopbackTrackingServer service;
    home.writeSettings(hiddenOnService(service));
    KorvanaProcess app(home, {profile.getFullPathName()}, portal.waylandEnvironment());
    ASSERT_TRUE(waitUntilStarted()) << app.getErrorOutput();
    ASSERT_TRUE(portal.waitForLine("start 0"));

    // The first fist, and no more frames: the key is down.
    service.send(LoopbackTrackingServer::versionMessage());
    service.send(LoopbackTrackingServer::deviceEvent(true, true));
    service.sendFrames(grabBetween(0, 12440202291 + 50000), true);
    ASSERT_TRUE(portal.waitForLine("key 30 1")) << portal.readLog().joinIntoString("\n");

    // Nothing of the program's runs any more; its bus connection goes, and the portal
    // closes the session, which makes the compositor let go of what it held.
    ASSERT_EQ(kill(app.getPid(), SIGKILL), 0);
    EXPECT_EQ(app.waitForExit(10000), -2);
    EXPECT_TRUE(portal.waitForLine("close remote-desktop"))
        << portal.readLog().joinIntoString("\n");
    EXPECT_FALSE(inputCalls(portal).contains("key 30 0"));
}

} // namespace korvana
