// Everyday use in the real program, on a desktop of the test's own with a window
// manager: a ready-made profile chosen from "File > New from Template..." and its
// keys on served motion, the demo without a controller from the Help menu and the
// command line, and profiles that follow the focused program.

#include "DesktopSession.h"
#include "ProgramJourneyTest.h"
#include "ScreenCapture.h"
#include "document/ApplicationProfiles.h"

#include <gtest/gtest.h>

#include "X11TestClient.h"

#include <X11/Xutil.h>

namespace korvana
{
namespace
{
using test::DesktopSession;
using test::KorvanaProcess;

class EverydayJourneyTest : public test::ProgramJourneyTest
{
protected:
    void startDesktop()
    {
        if (!DesktopSession::isAvailable())
            GTEST_SKIP() << "needs Xvfb, xprop and a window manager (openbox or xfwm4)";
        desktop = std::make_unique<DesktopSession>(1600, 1000);
        ASSERT_TRUE(desktop->isReady()) << "the window manager did not start";
    }

    unsigned long startProgram(const juce::StringPairArray& settings,
                               const juce::StringArray& arguments = {})
    {
        home.writeSettings(settings);
        app = std::make_unique<KorvanaProcess>(home, arguments);
        const auto window = app->waitForWindow("^Korvana - ", 20000);
        EXPECT_TRUE(waitUntilStarted());
        return window;
    }

    bool waitUntilGone(const juce::String& name)
    {
        return test::waitUntil([&] { return !app->visibleWindowNames().contains(name); }, 15000);
    }

    void TearDown() override
    {
        if (app != nullptr && app->isRunning())
            app->terminate();
        app = nullptr;
        desktop = nullptr;
    }

    std::unique_ptr<DesktopSession> desktop;
    std::unique_ptr<KorvanaProcess> app;
};

/** A stand-in program: a window the window manager manages, with a WM_CLASS of
    its own, on a connection of its own. */
struct StandIn
{
    explicit StandIn(const char* windowClass)
    {
        display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return;
        XSetWindowAttributes attributes{};
        attributes.event_mask = KeyPressMask | KeyReleaseMask | StructureNotifyMask;
        window = XCreateWindow(display, DefaultRootWindow(display), 100, 100, 500, 400, 0,
                               CopyFromParent, InputOutput, nullptr, CWEventMask, &attributes);
        XClassHint hint;
        hint.res_name = const_cast<char*>(windowClass);
        hint.res_class = const_cast<char*>(windowClass);
        XSetClassHint(display, window, &hint);
        XStoreName(display, window, windowClass);
        XMapRaised(display, window);
        for (;;)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify)
                break;
        }
        XSync(display, False);
    }
    ~StandIn()
    {
        if (display != nullptr)
        {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }
    /** Takes the focus as a click on it would: the window manager makes it active. */
    void activate() const { test::xdotool({"windowactivate", "--sync", juce::String(window)}); }
    int keycode(KeySym sym) const { return XKeysymToKeycode(display, sym); }
    bool isKeyDown(int keycode) const
    {
        char keys[32] = {};
        XQueryKeymap(display, keys);
        return (keys[keycode / 8] & (1 << (keycode % 8))) != 0;
    }
    /** Key presses and releases that reached the window, until there are this many. */
    std::vector<std::pair<int, bool>> keysSeen(size_t count, int timeoutMs = 20000) const
    {
        std::vector<std::pair<int, bool>> seen;
        test::waitUntil(
            [&]
            {
                XSync(display, False);
                while (XPending(display) > 0)
                {
                    XEvent event;
                    XNextEvent(display, &event);
                    if (event.type == KeyPress || event.type == KeyRelease)
                        seen.emplace_back(int(event.xkey.keycode), event.type == KeyPress);
                }
                return seen.size() >= count;
            },
            timeoutMs);
        return seen;
    }
    /** Forgets the events so far. */
    void clear() const
    {
        XSync(display, False);
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
    Display* display = nullptr;
    Window window = 0;
};
} // namespace

TEST_F(EverydayJourneyTest, ATemplateOpensAndItsSwipesTurnSlides)
{
    startDesktop();
    LoopbackTrackingServer service;
    auto settings = notFirstLaunch();
    settings.set("trackingServiceAddress", service.getAddress());
    for (const auto* language : {"Korean", "English"})
    {
        settings.set("selectedGuiLanguage", language);
        const auto window = startProgram(settings);
        ASSERT_NE(window, 0u) << app->getErrorOutput();

        // File > New from Template... (the second item).
        const bool korean = juce::String(language) == "Korean";
        const auto dialogName = korean ? juce::String::fromUTF8("템플릿에서 새로 만들기")
                                       : juce::String("New from Template");
        const auto dialog = chooseMenuItem(*app, window, 0, 1, "^" + dialogName + "$");
        ASSERT_NE(dialog, 0u) << app->visibleWindowNames().joinIntoString(", ");
        const auto bounds = test::windowBounds(dialog);
        // Each template in turn, clicked in the list (rows of 30 pixels).
        const auto row = [&](int index)
        { return bounds.getPosition() + juce::Point<int>(100, 17 + 30 * index + 15); };
        const juce::StringArray files{"media-player", "racing-game", "slide-show", "web-browsing"};
        for (int index = 0; index < 4; ++index)
        {
            clickAt(row(index));
            juce::Thread::sleep(600);
            test::saveScreenshot("template-" + files[index] + "-" + language, bounds);
        }
        if (korean)
        {
            test::xdotool({"key", "Escape"});
            EXPECT_TRUE(waitUntilGone(dialogName));
            EXPECT_EQ(app->quitWithKeys(window), 0) << app->getErrorOutput();
            app = nullptr;
            continue;
        }

        // The slide show, made with "Create".
        clickAt(row(2));
        clickAt({bounds.getRight() - 16 - 96 - 8 - 48, bounds.getBottom() - 28});
        ASSERT_TRUE(test::waitUntil(
            [&] { return test::windowName(window) == "Korvana - Slide Show"; }, 10000))
            << test::windowName(window);
        juce::Thread::sleep(500);
        test::saveScreenshot("template-slide-show-opened", test::windowBounds(window));

        // The recorded hand swings left and right: its swipes turn the slides in the
        // presentation program (Right for a swipe to the left, Left for one to the right).
        StandIn presentation("presenter");
        presentation.activate();
        XAutoRepeatOff(presentation.display);
        presentation.clear();
        service.send(LoopbackTrackingServer::versionMessage());
        service.send(LoopbackTrackingServer::deviceEvent(true, true));
        service.sendFrames(LoopbackTrackingServer::loadRecording(
                               std::string(KORVANA_RECORDINGS_DIR) + "/wave.json"),
                           true);
        const auto seen = presentation.keysSeen(2);
        XAutoRepeatOn(presentation.display);
        const int right = presentation.keycode(XK_Right);
        const int left = presentation.keycode(XK_Left);
        int presses = 0;
        for (const auto& [key, down] : seen)
        {
            EXPECT_TRUE(key == right || key == left) << key;
            presses += down ? 1 : 0;
        }
        EXPECT_GE(presses, 1);
        EXPECT_FALSE(presentation.isKeyDown(right));
        EXPECT_FALSE(presentation.isKeyDown(left));
    }
}

TEST_F(EverydayJourneyTest, TheDemoStartsAndEndsFromTheHelpMenuAndTheCommandLine)
{
    startDesktop();
    const auto window = startProgram(notFirstLaunch());
    ASSERT_NE(window, 0u) << app->getErrorOutput();

    // Help > Try Korvana Without a Controller (the third item).
    const auto demoWindow = chooseMenuItem(*app, window, 3, 2, "^Korvana Demo$");
    ASSERT_NE(demoWindow, 0u) << app->visibleWindowNames().joinIntoString(", ");
    juce::Thread::sleep(1500); // the hand comes into view
    test::saveScreenshot("demo-running");
    // The program's own pipeline sees a hand: the red banner (no controller) goes.
    EXPECT_TRUE(test::waitUntil([&] { return !bannerShows(window); }, 10000));

    // "Stop the Demo" ends it: its window goes, the program runs on.
    const auto panel = test::windowBounds(demoWindow);
    test::xdotool({"windowactivate", "--sync", juce::String(demoWindow)});
    clickAt({panel.getCentreX(), panel.getBottom() - 24});
    EXPECT_TRUE(
        test::waitUntil([&] { return !app->visibleWindowNames().contains("Korvana Demo"); }, 4000))
        << "the demo ends at once, not when its recordings run out";
    EXPECT_TRUE(app->isRunning());
    EXPECT_TRUE(test::waitUntil([&] { return bannerShows(window); }, 10000));

    // `korvana --demo` starts it in the running program.
    KorvanaProcess second(home, {"--demo"});
    EXPECT_EQ(second.waitForExit(15000), 0) << second.getErrorOutput();
    EXPECT_NE(app->waitForWindow("^Korvana Demo$", 15000), 0u);
    EXPECT_EQ(app->quitWithKeys(window), 0) << app->getErrorOutput();
}

TEST_F(EverydayJourneyTest, TheProfileFollowsTheFocusedProgramAndAChangedOneWaits)
{
    startDesktop();
    Display* keymap = XOpenDisplay(nullptr);
    ASSERT_NE(keymap, nullptr);
    const int keyA = XKeysymToKeycode(keymap, XK_a), keyB = XKeysymToKeycode(keymap, XK_b);
    XCloseDisplay(keymap);
    ApplicationProfiles profiles;
    profiles.rules.add({"alpha-app", writeProfile("alpha", keyA)});
    profiles.rules.add({"beta-app", writeProfile("beta", keyB)});
    juce::PropertySet stored;
    profiles.save(stored);

    LoopbackTrackingServer service;
    auto settings = notFirstLaunch();
    settings.set("trackingServiceAddress", service.getAddress());
    settings.set(ApplicationProfiles::settingsKey,
                 stored.getValue(ApplicationProfiles::settingsKey));
    const auto window = startProgram(settings);
    ASSERT_NE(window, 0u) << app->getErrorOutput();
    service.send(LoopbackTrackingServer::versionMessage());
    service.send(LoopbackTrackingServer::deviceEvent(true, true));

    StandIn alpha("alpha-app"), beta("beta-app");
    struct Step
    {
        StandIn* program;
        const char* title;
        int key;
    };
    for (const auto& step :
         {Step{&alpha, "Korvana - alpha", keyA}, Step{&beta, "Korvana - beta", keyB},
          Step{&alpha, "Korvana - alpha", keyA}})
    {
        step.program->activate();
        ASSERT_TRUE(test::waitUntil([&] { return test::windowName(window) == step.title; }, 10000))
            << step.title << ": " << test::windowName(window);
        // The bound key shows which profile acts.
        XAutoRepeatOff(step.program->display);
        step.program->clear();
        service.sendFrames(grab(), true);
        const auto seen = step.program->keysSeen(2);
        XAutoRepeatOn(step.program->display);
        ASSERT_GE(seen.size(), 2u) << step.title;
        EXPECT_EQ(seen[0], std::make_pair(step.key, true)) << step.title;
        EXPECT_EQ(seen[1], std::make_pair(step.key, false)) << step.title;
    }

    // A changed document is not dropped: in Korvana's own window the profile is
    // changed (Document Settings: steering for the left hand); the focus going to
    // the other program does not switch until it is saved.
    test::xdotool({"windowactivate", "--sync", juce::String(window)});
    const auto dialog = app->pressKeysForWindow(window, "ctrl+comma", "^Document Settings$");
    ASSERT_NE(dialog, 0u);
    const auto panel = test::windowBounds(dialog);
    clickAt(panel.getPosition() + juce::Point<int>(210, 179));
    ASSERT_TRUE(
        test::waitUntil([&] { return test::windowName(window) == "Korvana - alpha *"; }, 10000))
        << test::windowName(window);
    test::xdotool({"key", "Escape"});
    beta.activate();
    juce::Thread::sleep(1500);
    EXPECT_EQ(test::windowName(window), "Korvana - alpha *");
    test::saveScreenshot("profile-waits-for-save");

    // Saved: the switch goes on to the program that has the focus.
    test::xdotool({"windowactivate", "--sync", juce::String(window)});
    test::pressKeys(window, "ctrl+s");
    beta.activate();
    EXPECT_TRUE(
        test::waitUntil([&] { return test::windowName(window) == "Korvana - beta"; }, 15000))
        << test::windowName(window);
    EXPECT_EQ(app->quitWithKeys(window), 0) << app->getErrorOutput();
}

TEST_F(EverydayJourneyTest, ThePreferencesShowTheApplicationTableInEnglishAndKorean)
{
    startDesktop();
    ApplicationProfiles profiles;
    profiles.rules.add({"libreoffice-impress", home.root.getChildFile("slides.kvn")});
    profiles.rules.add({"vlc", home.root.getChildFile("player.kvn")});
    profiles.otherPrograms = home.root.getChildFile("everything-else.kvn");
    juce::PropertySet stored;
    profiles.save(stored);

    for (const auto* language : {"English", "Korean"})
    {
        auto settings = notFirstLaunch();
        settings.set("selectedGuiLanguage", language);
        settings.set(ApplicationProfiles::settingsKey,
                     stored.getValue(ApplicationProfiles::settingsKey));
        const auto window = startProgram(settings);
        ASSERT_NE(window, 0u) << app->getErrorOutput();

        // Edit > Preferences... (the last item).
        const auto name = juce::String(language) == "Korean" ? juce::String::fromUTF8("환경설정")
                                                             : juce::String("Preferences");
        unsigned long preferences = 0;
        for (int attempt = 0; attempt < 3 && preferences == 0; ++attempt)
        {
            ASSERT_NE(openMenu(*app, window, 1), 0u);
            test::xdotool({"key", "Up", "Return"});
            preferences = app->waitForWindow("^" + name + "$", 5000);
        }
        ASSERT_NE(preferences, 0u) << app->visibleWindowNames().joinIntoString(", ");
        // "Application Profiles..." at the panel's bottom left opens the rules.
        const auto panel = test::windowBounds(preferences);
        EXPECT_LE(panel.getWidth(), 700) << "the preferences fit a small screen";
        juce::Thread::sleep(400);
        test::saveScreenshot(juce::String("preferences-") + language, panel);
        const auto rulesName = juce::String(language) == "Korean"
                                   ? juce::String::fromUTF8("응용 프로그램별 프로필")
                                   : juce::String("Application Profiles");
        clickAt({panel.getX() + 116, panel.getBottom() - 26});
        const auto rules = app->waitForWindow("^" + rulesName + "$", 10000);
        ASSERT_NE(rules, 0u) << app->visibleWindowNames().joinIntoString(", ");
        const auto bounds = test::windowBounds(rules);
        EXPECT_LE(bounds.getRight(), 1600);
        EXPECT_LE(bounds.getBottom(), 1000);
        juce::Thread::sleep(600);
        test::saveScreenshot(juce::String("preferences-application-profiles-") + language, bounds);
        test::xdotool({"key", "Escape"});
        EXPECT_TRUE(waitUntilGone(rulesName));
        EXPECT_EQ(app->quitWithKeys(window), 0) << app->getErrorOutput();
        app = nullptr;
    }
}

} // namespace korvana
