// Every window and dialog of the real program, in English and Korean, at the
// desktop's normal scale and at 2x (asked for with GDK_SCALE, as a desktop does),
// on a desktop with a window manager: saved as pictures for a person to look at
// (build/<preset>/screenshots/tour-*.png), and checked to be there and of the
// scale's size.

#include "DesktopSession.h"
#include "ProgramJourneyTest.h"
#include "TestScreenshots.h"

#include "document/DocumentConfig.h"
#include "document/DocumentWriter.h"
#include "document/GestureConfig.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
using test::DesktopSession;
using test::KorvanaProcess;

struct Tour
{
    bool korean;
    int scale;
};

class ScreenshotTour : public test::ProgramJourneyTest, public ::testing::WithParamInterface<Tour>
{
protected:
    juce::String text(const char* english, const char* hangul) const
    {
        return juce::String::fromUTF8(GetParam().korean ? hangul : english);
    }

    juce::String pictureName(const juce::String& window) const
    {
        return "tour-" + window + (GetParam().korean ? "-ko" : "-en") +
               (GetParam().scale > 1 ? "-2x" : "-1x");
    }

    /** The window's inside once its size and place hold still (a dialog can still be
        laid out for the scale as it appears). */
    static juce::Rectangle<int> settledBounds(unsigned long window)
    {
        juce::Rectangle<int> last;
        test::waitUntil(
            [&]
            {
                const auto now = test::windowBounds(window);
                const bool still = !now.isEmpty() && now == last;
                last = now;
                juce::Thread::sleep(150);
                return still;
            },
            10000);
        return last;
    }

    /** Saves the window's picture once it holds still (two captures alike). */
    void saveSettled(const juce::String& window, juce::Rectangle<int> area)
    {
        juce::Image last;
        EXPECT_TRUE(test::waitUntil(
            [&]
            {
                const auto now = test::captureScreen(area);
                const bool still = test::sameImage(now, last);
                last = now;
                return still;
            },
            10000))
            << window << " kept changing";
        EXPECT_TRUE(test::saveScreenshot(last, pictureName(window) + ".png"));
    }

    /** Escape closes a dialog, the popup or a question: only the main window stays. */
    bool closeWithEscape(KorvanaProcess& app, unsigned long dialog)
    {
        test::pressKeys(dialog, "Escape");
        return test::waitUntil([&] { return app.visibleWindowNames().size() == 1; }, 10000);
    }

    /** Opens a menu (0 File ... 3 Help) with a click on the first and the arrow
        keys, then presses the keys in it. */
    static void useMenu(KorvanaProcess& app, unsigned long window, int scale, int index,
                        const juce::StringArray& keys)
    {
        const auto bounds = test::windowBounds(window);
        // The first click may only make the program the active application (see
        // DesktopJourneyTest): click until the menu opens.
        unsigned long menu = 0;
        for (int attempt = 0; attempt < 3 && menu == 0; ++attempt)
        {
            hoverAndClick({bounds.getX() + 20 * scale, bounds.getY() + 10 * scale});
            menu = app.waitForWindow("^menu$", 10000);
        }
        ASSERT_NE(menu, 0u);
        for (int i = 0; i < index; ++i)
        {
            const auto previous = menu;
            test::xdotool({"key", "Right"});
            ASSERT_TRUE(test::waitUntil(
                [&]
                {
                    menu = app.waitForWindow("^menu$", 200);
                    return menu != 0 && menu != previous;
                },
                10000));
        }
        juce::StringArray command{"key"};
        command.addArray(keys);
        test::xdotool(command);
    }

    juce::File writeProfile()
    {
        std::map<GestureCode, GestureConfig> bindings;
        const auto bind = [&](GestureCode code, ActionKind kind, int mods, int key,
                              const juce::String& description) {
            bindings[code] =
                GestureConfig(code, kind, juce::ModifierKeys(mods), key, 0, {}, description);
        };
        bind(0x1711, ActionKind::keyPress, juce::ModifierKeys::ctrlModifier, 'C', {});
        bind(0x2711, ActionKind::scrollUp, 0, -1, {});
        bind(0x30411, ActionKind::leftClick, 0, -1, {});
        bind(0x332, ActionKind::keyPress, 0, 'A', "Steer Left");
        bind(0x352, ActionKind::keyPress, 0, 'W', "Accelerate");
        bind(0x30422, ActionKind::keyPress, 0, ' ', {});
        const auto file = home.root.getChildFile("racing.kvn");
        EXPECT_TRUE(DocumentWriter::write(DocumentConfig().withName("Racing Night"), bindings, file)
                        .wasOk());
        return file;
    }
};
} // namespace

TEST_P(ScreenshotTour, EveryWindowAndDialog)
{
    const auto [korean, scale] = GetParam();
    if (!DesktopSession::isAvailable())
        GTEST_SKIP() << "needs Xvfb, xprop and a window manager";
    DesktopSession desktop(1400 * scale, 1024 * scale);
    ASSERT_TRUE(desktop.isReady());

    const auto profile = writeProfile();
    LoopbackTrackingServer service;
    auto settings = notFirstLaunch();
    settings.set("trackingServiceAddress", service.getAddress());
    if (korean)
        settings.set("selectedGuiLanguage", "Korean");
    home.writeSettings(settings);

    KorvanaProcess::Environment environment;
    if (scale > 1)
        environment.push_back({"GDK_SCALE", juce::String(scale).toStdString()});
    KorvanaProcess app(home, {profile.getFullPathName()}, environment);
    const auto window = app.waitForWindow("^Korvana - racing$", 20000);
    ASSERT_NE(window, 0u) << app.getErrorOutput();
    ASSERT_TRUE(waitUntilStarted());

    // At the desktop's scale: the window is the editor's width times the scale.
    const auto bounds = test::windowBounds(window);
    EXPECT_EQ(bounds.getWidth(), 1280 * scale);

    // Without a controller the banner shows beside the menus.
    ASSERT_TRUE(test::waitUntil([&] { return bannerShows(window); }, 10000));
    saveSettled("main-not-connected", bounds);
    service.send(LoopbackTrackingServer::versionMessage());
    service.send(LoopbackTrackingServer::deviceEvent(true, true));
    ASSERT_TRUE(test::waitUntil([&] { return !bannerShows(window); }, 10000));
    saveSettled("main", bounds);

    // The action popup of the right hand's "Closed" row.
    const juce::Point<int> closedRow{807 + 68, 24 + 475 + 11};
    unsigned long popup = 0;
    for (int attempt = 0; attempt < 4 && popup == 0; ++attempt)
    {
        clickAt(bounds.getPosition() + closedRow * scale);
        popup = app.waitForWindow("^" + text("select an action", "동작 선택") + "$", 5000);
    }
    ASSERT_NE(popup, 0u) << app.visibleWindowNames().joinIntoString(", ");
    saveSettled("action-popup", test::windowBounds(popup));
    ASSERT_TRUE(closeWithEscape(app, popup));

    struct Dialog
    {
        const char* picture;
        juce::String name;
        std::function<void()> open;
    };
    const Dialog dialogs[] = {
        {"document-settings", text("Document Settings", "문서 설정"),
         [&] { test::pressKeys(window, "ctrl+comma"); }},
        {"preferences", text("Preferences", "환경설정"),
         [&] {
             useMenu(app, window, scale, 1, {"Up", "Return"});
         }},
        {"about", text("About Korvana", "Korvana 정보"),
         [&] {
             useMenu(app, window, scale, 3, {"Up", "Return"});
         }},
        {"help", text("Korvana Help", "Korvana 도움말"),
         [&] {
             useMenu(app, window, scale, 3, {"Down", "Return"});
         }},
        {"release-notes", text("Korvana Release Notes", "Korvana 릴리스 노트"),
         [&] {
             useMenu(app, window, scale, 3, {"Down", "Down", "Return"});
         }},
        {"save-dialog", text("Save as a Korvana file...", "Korvana 파일로 저장..."),
         [&] { test::pressKeys(window, "ctrl+shift+s"); }},
    };
    for (const auto& dialog : dialogs)
    {
        SCOPED_TRACE(dialog.picture);
        unsigned long shown = 0;
        for (int attempt = 0; attempt < 3 && shown == 0; ++attempt)
        {
            dialog.open();
            shown =
                app.waitForWindow("^" + juce::String(dialog.name).replace(".", "\\.") + "$", 10000);
        }
        ASSERT_NE(shown, 0u) << app.visibleWindowNames().joinIntoString(", ");
        const auto frame = DesktopSession::frameExtents(shown);
        auto area = settledBounds(shown);
        if (frame.size() == 4) // with the window manager's title bar
            area = area.withTrimmedLeft(-frame[0])
                       .withTrimmedTop(-frame[2])
                       .withTrimmedRight(-frame[1])
                       .withTrimmedBottom(-frame[3]);
        if (juce::String(dialog.picture).startsWith("help") ||
            juce::String(dialog.picture).startsWith("release"))
        {
            // Its full width at every scale: the window manager holds it to the
            // limits the window gives it (the frame's side borders come off).
            EXPECT_NEAR(settledBounds(shown).getWidth(), 960 * scale, 4);
            // The page, once it is there (the browser's process takes a moment).
            EXPECT_TRUE(test::waitUntil(
                [&] { return showsHelpPage(test::windowBounds(shown), scale); }, 30000));
        }
        saveSettled(dialog.picture, area);
        ASSERT_TRUE(closeWithEscape(app, shown)) << app.visibleWindowNames().joinIntoString(", ");
    }

    // The question before quitting with changes (File > Switch Actions changes it).
    useMenu(app, window, scale, 0, {"Up", "Up", "Return"});
    ASSERT_TRUE(test::waitUntil([&] { return test::windowName(window).endsWith(" *"); }, 10000));
    const auto question = app.pressKeysForWindow(
        window, "ctrl+q", "^" + text("Closing document...", "문서 닫기") + "$");
    ASSERT_NE(question, 0u) << app.visibleWindowNames().joinIntoString(", ");
    const auto frame = DesktopSession::frameExtents(question);
    ASSERT_EQ(frame.size(), 4);
    EXPECT_GT(frame[2], 10) << "the question has no title bar";
    saveSettled("quit-question", settledBounds(question)
                                     .withTrimmedLeft(-frame[0])
                                     .withTrimmedTop(-frame[2])
                                     .withTrimmedRight(-frame[1])
                                     .withTrimmedBottom(-frame[3]));
    test::pressKeys(question, "Escape");
    ASSERT_TRUE(test::waitUntil([&] { return app.visibleWindowNames().size() == 1; }, 10000));

    app.terminate();
    EXPECT_EQ(app.waitForExit(15000), 0);
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScales, ScreenshotTour,
                         ::testing::Values(Tour{false, 1}, Tour{true, 1}, Tour{false, 2},
                                           Tour{true, 2}),
                         [](const auto& tour)
                         {
                             return std::string(tour.param.korean ? "Korean" : "English") +
                                    (tour.param.scale > 1 ? "2x" : "1x");
                         });

} // namespace korvana
