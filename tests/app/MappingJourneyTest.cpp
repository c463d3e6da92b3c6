// The mapping editor in the real program, used as a person uses it: a row of the
// editor is clicked, an action chosen in the popup, the document saved through the
// save dialog, and the binding then works from the hand; undo and redo from the
// keyboard. Checked through what another X client sees.

#include "ProgramJourneyTest.h"

#include "document/DocumentConfig.h"
#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "document/KorvanaDocument.h"

#include <gtest/gtest.h>

#include "TestScreenshots.h"
#include "X11TestClient.h"

namespace korvana
{
namespace
{
using test::KorvanaProcess;
using test::TestHome;

constexpr GestureCode rightHandClosed = 0x30422;

/** The right hand's "Closed" row of the editor ("Hand" column of the right panel),
    in the main window: the editor sits below the 24 pixel menu bar. */
const juce::Rectangle<int> closedRowButton{807, 24 + 475, 136, 22};

/** The right hand's "Steering Mode" label: clicked, the hand starts in steering
    mode, where the closed hand is the "Closed" row's gesture. */
const juce::Rectangle<int> rightSteeringLabel{664, 24 + 68, 288, 24};

/** Where the action panel's controls are in the popup: the panel sits at (6, 30). */
const juce::Point<int> keyPressButton{6 + 126 + 61, 30 + 125 + 12};
const juce::Point<int> leftClickButton{6 + 126 + 40, 30 + 181 + 12};

class MappingJourneyTest : public test::ProgramJourneyTest
{
protected:
    void SetUp() override
    {
        test::ProgramJourneyTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        documents().createDirectory();
        // The pointer rests away from the window: what lies under it lights up.
        test::xdotool({"mousemove", "1270", "1010"});
    }

    /** The inside of the right hand's "Closed" button as another client sees it
        (the button's text; its rounded edge left out). */
    static juce::Image closedRowText(unsigned long window)
    {
        const auto origin = test::windowBounds(window).getPosition();
        return test::captureScreen(closedRowButton.reduced(4, 3) + origin);
    }

    /** The row's text once the window has painted it and it holds still: two
        captures a moment apart agree and show the button's light letters. */
    static juce::Image settledRowText(unsigned long window)
    {
        juce::Image settled;
        test::waitUntil(
            [&]
            {
                const auto first = closedRowText(window);
                juce::Thread::sleep(150);
                const auto second = closedRowText(window);
                if (!test::sameImage(first, second) || !hasLightPixels(second))
                    return false;
                settled = second;
                return true;
            },
            10000);
        return settled;
    }

    static bool hasLightPixels(const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getBrightness() > 0.8f)
                    return true;
        return false;
    }

    /** Clicks the right hand's "Closed" row until the action popup is there (a click
        made while the program is busy can be lost); its window, or 0. */
    static unsigned long openClosedRowPopup(KorvanaProcess& app, unsigned long window,
                                            const juce::String& popupName = "select an action")
    {
        const auto centre = closedRowButton.getCentre() + test::windowBounds(window).getPosition();
        const auto end = juce::Time::getMillisecondCounter() + 20000;
        while (juce::Time::getMillisecondCounter() < end)
        {
            test::xdotool({"windowactivate", "--sync", juce::String((juce::int64)window)});
            clickAt(centre);
            if (const auto popup = app.waitForWindow("^" + popupName + "$", 3000))
                return popup;
        }
        return 0;
    }

    /** Clicks a control of the popup until what it shows changes; false when it
        never did. */
    static bool clickUntilChanged(unsigned long popup, juce::Point<int> control)
    {
        const auto bounds = test::windowBounds(popup);
        const auto point = bounds.getPosition() + control;
        const juce::Rectangle<int> around(point.x - 40, point.y - 8, 80, 16);
        const auto before = test::captureScreen(around);
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            clickAt(point);
            if (test::waitUntil(
                    [&] { return !test::sameImage(before, test::captureScreen(around)); }, 4000))
                return true;
        }
        return false;
    }

    /** Ctrl+S on an untitled document asks where to save, in the Documents folder:
        the name is typed into the dialog's file name box and Return saves. */
    void saveAs(KorvanaProcess& app, unsigned long window, const juce::File& file)
    {
        ASSERT_EQ(file.getParentDirectory(), documents());
        const auto dialog = app.pressKeysForWindow(window, "ctrl+s", "^Save as", 20000);
        ASSERT_NE(dialog, 0u) << app.visibleWindowNames().joinIntoString(", ");
        const auto bounds = test::windowBounds(dialog);
        test::saveScreenshot("mapping-journey-save-dialog", bounds);
        // The file name box runs along the bottom, above the buttons; what it holds
        // ("untitled.kvn") is replaced.
        clickAt({bounds.getX() + bounds.getWidth() / 2, bounds.getBottom() - 62});
        test::xdotool({"key", "ctrl+a"});
        test::xdotool({"type", "--delay", "20", file.getFileName()});
        test::xdotool({"key", "Return"});
        ASSERT_TRUE(test::waitUntil([&] { return file.existsAsFile(); }, 15000))
            << app.visibleWindowNames().joinIntoString(", ");
    }

    /** The folder the save dialog starts in (a home has one). */
    juce::File documents() const { return home.root.getChildFile("Documents"); }

    /** The binding a saved document holds for the right hand's closed fist. */
    static GestureConfig savedBinding(const juce::File& file)
    {
        KorvanaDocument document("untitled");
        EXPECT_TRUE(DocumentReader::read(file, document).wasOk()) << file.getFullPathName();
        return document.getGestureConfig(rightHandClosed);
    }
};
} // namespace

TEST_F(MappingJourneyTest, TheClosedHandBoundToCtrlSpaceInTheWindowPressesItFromTheHand)
{
    const auto profile = documents().getChildFile("fist.kvn");
    {
        home.writeSettings(notFirstLaunch());

        KorvanaProcess app(home, {});
        const auto window = app.waitForWindow("^Korvana - untitled$");
        ASSERT_NE(window, 0u) << app.getErrorOutput();
        ASSERT_TRUE(waitUntilStarted()) << app.getErrorOutput();
        const auto unbound = settledRowText(window);

        // The right hand starts in trigger mode; the hand's "Closed" row is the
        // closed hand of steering mode, which its label makes the hand's mode.
        clickAt(rightSteeringLabel.getCentre() + test::windowBounds(window).getPosition());
        ASSERT_TRUE(test::waitUntil(
            [&] { return test::windowName(window) == "Korvana - untitled *"; }, 10000))
            << test::windowName(window);

        // The row's button opens the popup; "Key Press..." waits for a key.
        const auto popup = openClosedRowPopup(app, window);
        ASSERT_NE(popup, 0u) << app.visibleWindowNames().joinIntoString(", ");
        ASSERT_TRUE(clickUntilChanged(popup, keyPressButton));
        test::saveScreenshot("mapping-journey-waiting-for-keys", test::windowBounds(popup));

        // Ctrl+Space is the choice: the popup closes and the row shows the key.
        test::xdotool({"key", "ctrl+space"});
        EXPECT_TRUE(test::waitUntil([&] { return app.visibleWindowNames().size() == 1; }, 10000))
            << app.visibleWindowNames().joinIntoString(", ");
        EXPECT_TRUE(test::waitUntil(
            [&] { return !test::sameImage(unbound, closedRowText(window)); }, 10000));
        test::saveScreenshot("mapping-journey-bound", test::windowBounds(window));

        saveAs(app, window, profile);
        EXPECT_TRUE(
            test::waitUntil([&] { return test::windowName(window) == "Korvana - fist"; }, 10000))
            << test::windowName(window);
        EXPECT_EQ(app.quitWithKeys(window), 0) << app.getErrorOutput();
    }

    test::X11TestClient observer;
    ASSERT_TRUE(observer.isOpen());
    const int space = observer.keycode(XK_space);
    const int leftCtrl = observer.keycode(XK_Control_L);

    const auto binding = savedBinding(profile);
    EXPECT_EQ(binding.action, ActionKind::keyPress);
    EXPECT_EQ(binding.keyCode, ' '); // JUCE's space key (Xlib's KeyPress hides the name here)
    EXPECT_EQ(binding.modifierFlags.getRawFlags() & ModifierFlag::keyboardMask,
              ModifierFlag::control);
    EXPECT_EQ(int(binding.nativeCode), space);
    {
        KorvanaDocument saved("untitled");
        ASSERT_TRUE(DocumentReader::read(profile, saved).wasOk());
        EXPECT_FALSE(saved.getDocumentConfig().getRightDefaultToTriggerMode());
    }

    // Started again on the saved document, with the hand closing twice in front of
    // the controller.
    LoopbackTrackingServer service;
    home.writeSettings(hiddenOnService(service));

    KorvanaProcess app(home, {profile.getFullPathName()});
    ASSERT_TRUE(waitUntilStarted()) << app.getErrorOutput();
    juce::Thread::sleep(500); // the document is swapped in on the next message

    XAutoRepeatOff(observer.display);
    XSetInputFocus(observer.display, observer.window, RevertToPointerRoot, CurrentTime);
    observer.takeEvents();
    service.send(LoopbackTrackingServer::versionMessage());
    service.send(LoopbackTrackingServer::deviceEvent(true, true));
    service.sendFrames(grab(), true);

    // Each fist: Ctrl goes down, Space goes down with Ctrl held, both come up.
    struct Seen
    {
        int keycode;
        bool down;
        bool withCtrl;
    };
    std::vector<Seen> seen;
    int spaceUps = 0;
    test::waitUntil(
        [&]
        {
            for (const auto& event : observer.takeEvents())
                if (event.type == KeyPress || event.type == KeyRelease)
                {
                    seen.push_back({int(event.xkey.keycode), event.type == KeyPress,
                                    (event.xkey.state & ControlMask) != 0});
                    spaceUps += event.type == KeyRelease && int(event.xkey.keycode) == space;
                }
            return spaceUps >= 2 && !observer.isKeyDown(leftCtrl);
        },
        20000);
    juce::String trace;
    for (const auto& s : seen)
        trace << s.keycode << (s.down ? " down" : " up") << (s.withCtrl ? " (ctrl)" : "") << "; ";

    int spaceDowns = 0;
    for (const auto& s : seen)
        if (s.keycode == space && s.down)
        {
            ++spaceDowns;
            EXPECT_TRUE(s.withCtrl) << trace;
        }
    EXPECT_EQ(spaceDowns, 2) << trace;
    EXPECT_EQ(spaceUps, 2) << trace;
    EXPECT_FALSE(observer.isKeyDown(space));
    EXPECT_FALSE(observer.isKeyDown(leftCtrl));
    XAutoRepeatOn(observer.display);

    app.terminate();
    EXPECT_EQ(app.waitForExit(10000), 0) << app.getErrorOutput();
}

TEST_F(MappingJourneyTest, AnEditIsUndoneAndRedoneFromTheKeyboard)
{
    home.writeSettings(notFirstLaunch());

    KorvanaProcess app(home, {});
    const auto window = app.waitForWindow("^Korvana - untitled$");
    ASSERT_NE(window, 0u) << app.getErrorOutput();
    ASSERT_TRUE(waitUntilStarted()) << app.getErrorOutput();
    const auto unbound = settledRowText(window);

    // "Left" under "Mouse Click" is chosen with one click.
    const auto popup = openClosedRowPopup(app, window);
    ASSERT_NE(popup, 0u) << app.visibleWindowNames().joinIntoString(", ");
    clickAt(test::windowBounds(popup).getPosition() + leftClickButton);
    ASSERT_TRUE(
        test::waitUntil([&] { return test::windowName(window) == "Korvana - untitled *"; }, 10000))
        << test::windowName(window);
    ASSERT_TRUE(
        test::waitUntil([&] { return !test::sameImage(unbound, closedRowText(window)); }, 10000));
    const auto bound = settledRowText(window);

    // Ctrl+Z: the row is as it was. The document still counts as changed (an undo
    // is a change too: quitting still asks).
    test::pressKeys(window, "ctrl+z");
    EXPECT_TRUE(
        test::waitUntil([&] { return test::sameImage(unbound, closedRowText(window)); }, 10000));
    EXPECT_EQ(test::windowName(window), "Korvana - untitled *");

    // Ctrl+Shift+Z: the click is back.
    test::pressKeys(window, "ctrl+shift+z");
    EXPECT_TRUE(
        test::waitUntil([&] { return test::sameImage(bound, closedRowText(window)); }, 10000));
    EXPECT_EQ(test::windowName(window), "Korvana - untitled *");

    // Saved, the document holds what the user ended with.
    const auto profile = documents().getChildFile("clicks.kvn");
    saveAs(app, window, profile);
    EXPECT_TRUE(
        test::waitUntil([&] { return test::windowName(window) == "Korvana - clicks"; }, 10000))
        << test::windowName(window);
    const auto binding = savedBinding(profile);
    EXPECT_EQ(binding.action, ActionKind::leftClick);
    EXPECT_EQ(binding.modifierFlags.getRawFlags() & ModifierFlag::keyboardMask, 0);

    EXPECT_EQ(app.quitWithKeys(window), 0) << app.getErrorOutput();
}

} // namespace korvana

namespace korvana
{
namespace
{
/** The real program's windows in English and with the Korean interface (chosen in
    the settings, as the preferences panel stores it), saved for looking at. */
class WindowScreenshotJourney : public MappingJourneyTest,
                                public ::testing::WithParamInterface<bool>
{
protected:
    /** A racing profile: keys, clicks and media on both hands, the right hand
        steering. */
    juce::File writeRacingProfile()
    {
        std::map<GestureCode, GestureConfig> bindings;
        const auto bind = [&](GestureCode code, ActionKind kind, int mods = 0, int key = -1,
                              const juce::String& path = {}, const juce::String& description = {})
        {
            bindings[code] =
                GestureConfig(code, kind, juce::ModifierKeys(mods), key, 0, path, description);
        };
        using juce::ModifierKeys;
        bind(0x1711, ActionKind::keyPress, ModifierKeys::ctrlModifier, 'C');
        bind(0x1721, ActionKind::keyPress, ModifierKeys::ctrlModifier, 'V');
        bind(0x2711, ActionKind::scrollUp);
        bind(0x2721, ActionKind::scrollDown, ModifierKeys::shiftModifier);
        bind(0x1831, ActionKind::volumeQuieter);
        bind(0x1841, ActionKind::volumeLouder);
        bind(0x311, ActionKind::mouseMoveUp);
        bind(0x321, ActionKind::mouseMoveDown);
        bind(0x30411, ActionKind::leftClick);
        bind(0x901, ActionKind::leftClick, 0, -1, {}, "Select");
        bind(0xB01, ActionKind::rightClick);
        bind(0x1712, ActionKind::keyPress, 0, 'W');
        bind(0x1722, ActionKind::keyPress, 0, 'S');
        bind(0x332, ActionKind::keyPress, 0, 'A', {}, "Steer Left");
        bind(0x342, ActionKind::keyPress, 0, 'D', {}, "Steer Right");
        bind(0x352, ActionKind::keyPress, 0, 'W', {}, "Accelerate");
        bind(0x362, ActionKind::keyPress, 0, 'S', {}, "Brake");
        bind(0x30422, ActionKind::keyPress, ModifierKeys::ctrlModifier, ' ');
        bind(0x30412, ActionKind::modifiersOnly, ModifierKeys::shiftModifier);
        bind(0x902, ActionKind::mediaPlay);
        bind(0x30532, ActionKind::sleepWake);
        const auto file = documents().getChildFile("racing.kvn");
        EXPECT_TRUE(DocumentWriter::write(DocumentConfig()
                                              .withName("Racing Night")
                                              .withRightDefaultToTriggerMode(false)
                                              .withRightZaxisSpeed(72),
                                          bindings, file)
                        .wasOk());
        return file;
    }

    /** Edit > Preferences..., reached from the first menu with the arrow keys so
        that it works whatever the menus are called; its window, or 0. */
    static unsigned long openPreferences(KorvanaProcess& app, unsigned long window,
                                         const juce::String& name)
    {
        const auto bounds = test::windowBounds(window);
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            test::xdotool({"windowactivate", "--sync", juce::String((juce::int64)window)});
            clickAt({bounds.getX() + 20, bounds.getY() + 10});
            if (app.waitForWindow("^menu$", 5000) == 0)
                continue;
            test::xdotool({"key", "Right"});
            juce::Thread::sleep(500); // the next menu opens in place of the first
            test::xdotool({"key", "Up", "Return"});
            if (const auto found = app.waitForWindow("^" + name + "$", 5000))
                return found;
            test::xdotool({"key", "Escape", "Escape"});
        }
        return 0;
    }

    /** Escape closes a dialog or the popup: back to the main window alone. */
    static bool closeWithEscape(KorvanaProcess& app, unsigned long dialog)
    {
        test::pressKeys(dialog, "Escape");
        return test::waitUntil([&] { return app.visibleWindowNames().size() == 1; }, 10000);
    }
};
} // namespace

TEST_P(WindowScreenshotJourney, MainWindowPopupAndPanels)
{
    const bool korean = GetParam();
    const juce::String suffix = korean ? "-ko" : "-en";
    // The language the preferences panel stores; it counts from the next start.
    const auto translated = [&](const char* english, const char* hangul)
    { return juce::String::fromUTF8(korean ? hangul : english); };

    const auto profile = writeRacingProfile();
    LoopbackTrackingServer service;
    auto settings = notFirstLaunch();
    settings.set("trackingServiceAddress", service.getAddress());
    if (korean)
        settings.set("selectedGuiLanguage", "Korean");
    home.writeSettings(settings);

    KorvanaProcess app(home, {profile.getFullPathName()});
    const auto window = app.waitForWindow("^Korvana - racing$");
    ASSERT_NE(window, 0u) << app.getErrorOutput();
    ASSERT_TRUE(waitUntilStarted()) << app.getErrorOutput();

    // A controller is connected (the red banner goes), no hand above it yet.
    service.send(LoopbackTrackingServer::versionMessage());
    service.send(LoopbackTrackingServer::deviceEvent(true, true));
    service.sendFrames(noHands(120), true);
    const auto bounds = test::windowBounds(window);
    EXPECT_TRUE(test::waitUntil([&] { return !bannerShows(window); }, 10000));
    juce::Thread::sleep(300); // the whole banner's area repainted
    EXPECT_TRUE(test::saveScreenshot("window-main" + suffix, bounds));

    const auto popup = openClosedRowPopup(app, window, translated("select an action", "동작 선택"));
    ASSERT_NE(popup, 0u) << app.visibleWindowNames().joinIntoString(", ");
    juce::Thread::sleep(300);
    EXPECT_TRUE(test::saveScreenshot("window-action-popup" + suffix, test::windowBounds(popup)));
    ASSERT_TRUE(closeWithEscape(app, popup)) << app.visibleWindowNames().joinIntoString(", ");

    const auto documentSettings = app.pressKeysForWindow(
        window, "ctrl+comma", "^" + translated("Document Settings", "문서 설정") + "$");
    ASSERT_NE(documentSettings, 0u) << app.visibleWindowNames().joinIntoString(", ");
    juce::Thread::sleep(300);
    EXPECT_TRUE(test::saveScreenshot("window-document-settings" + suffix,
                                     test::windowBounds(documentSettings)));
    ASSERT_TRUE(closeWithEscape(app, documentSettings));

    const auto preferences = openPreferences(app, window, translated("Preferences", "환경설정"));
    ASSERT_NE(preferences, 0u) << app.visibleWindowNames().joinIntoString(", ");
    juce::Thread::sleep(300);
    EXPECT_TRUE(
        test::saveScreenshot("window-preferences" + suffix, test::windowBounds(preferences)));
    ASSERT_TRUE(closeWithEscape(app, preferences));

    EXPECT_EQ(app.quitWithKeys(window), 0) << app.getErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowScreenshotJourney, ::testing::Values(false, true),
                         [](const auto& language)
                         { return language.param ? "Korean" : "English"; });

} // namespace korvana
