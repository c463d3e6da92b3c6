#pragma once

// The base of the tests that run the real program as a person uses it: a home of its
// own, the test's X display and xdotool.

#include "KorvanaProcess.h"
#include "LoopbackTrackingServer.h"
#include "ScreenCapture.h"
#include "TestDisplay.h"

#include "document/DocumentConfig.h"
#include "document/DocumentWriter.h"
#include "document/GestureConfig.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace korvana::test
{

class ProgramJourneyTest : public ::testing::Test
{
protected:
    /** Skips without an X display or xdotool. */
    void SetUp() override
    {
        if (!hasTestDisplay())
            GTEST_SKIP() << "needs an X display";
        if (xdotool({"version"}).isEmpty())
            GTEST_SKIP() << "needs xdotool";
        ASSERT_TRUE(KorvanaProcess::executable().existsAsFile());
    }

    /** The program has finished starting once it listens for a second start. */
    bool waitUntilStarted(int timeoutMs = 15000) const
    {
        const auto socket = home.runtime.getChildFile("korvana/instance");
        return waitUntil([&] { return access(socket.getFullPathName().toRawUTF8(), F_OK) == 0; },
                         timeoutMs);
    }

    /** A profile in the home that presses the key while the right hand is closed. */
    juce::File writeProfile(const juce::String& name, int nativeCode) const
    {
        constexpr GestureCode rightHandClosed = 0x10422;
        std::map<GestureCode, GestureConfig> bindings;
        bindings[rightHandClosed] =
            GestureConfig(rightHandClosed, ActionKind::keyPress, juce::ModifierKeys(), 'A',
                          juce::uint32(nativeCode), {}, {});
        const auto file = home.root.getChildFile(name + ".kvn");
        EXPECT_TRUE(DocumentWriter::write(DocumentConfig(), bindings, file).wasOk());
        return file;
    }

    /** Settings of a program that has started before, so that it opens no help. */
    static juce::StringPairArray notFirstLaunch()
    {
        juce::StringPairArray settings;
        settings.set("firstLaunch", "0");
        return settings;
    }

    /** Settings of a program that has started before, gets its frames from the
        service and starts with its window hidden, so that a test's own X client
        keeps the keyboard focus. */
    static juce::StringPairArray hiddenOnService(const LoopbackTrackingServer& service)
    {
        auto settings = notFirstLaunch();
        settings.set("trackingServiceAddress", service.getAddress());
        settings.set("hideWindowAtStartup", "1");
        return settings;
    }

    /** The recorded hand that opens and closes twice, on the right. */
    static std::vector<LoopbackTrackingServer::RecordedFrame> grab()
    {
        return LoopbackTrackingServer::loadRecording(std::string(KORVANA_RECORDINGS_DIR) +
                                                     "/grab.json");
    }

    /** What a service sends while no hand is in view: frames without hands, about
        a hundred a second, for the seconds given. */
    static std::vector<LoopbackTrackingServer::RecordedFrame> noHands(int seconds)
    {
        std::vector<LoopbackTrackingServer::RecordedFrame> frames;
        for (std::int64_t i = 0; i < std::int64_t(seconds) * 100; ++i)
        {
            const auto timestamp = 1000000 + i * 10000;
            frames.push_back({R"({"id":)" + std::to_string(i + 1) + R"(,"timestamp":)" +
                                  std::to_string(timestamp) +
                                  R"(,"hands":[],"pointables":[],"gestures":[]})",
                              timestamp});
        }
        return frames;
    }

    /** Moves the pointer to the screen point and clicks there. */
    static void clickAt(juce::Point<int> point)
    {
        xdotool(juce::StringArray{"mousemove", juce::String(point.x), juce::String(point.y),
                                  "click", "1"});
    }

    /** Rests the pointer on a menu bar item until the item shows it is under the
        pointer (JUCE learns what is under the pointer a moment after it moved, and
        a click before that can be lost), then clicks. */
    static void hoverAndClick(juce::Point<int> point)
    {
        const juce::Rectangle<int> item(point.x - 8, point.y - 4, 16, 8);
        const auto before = captureScreen(item);
        xdotool(juce::StringArray{"mousemove", juce::String(point.x), juce::String(point.y)});
        waitUntil(
            [&]
            {
                xdotool({"mousemove_relative", "--", "1", "0"});
                xdotool({"mousemove_relative", "--", "-1", "0"});
                const auto now = captureScreen(item);
                for (int y = 0; y < now.getHeight(); ++y)
                    for (int x = 0; x < now.getWidth(); ++x)
                        if (before.isValid() && now.getPixelAt(x, y) != before.getPixelAt(x, y))
                            return true;
                return false;
            },
            3000);
        xdotool({"click", "1"});
    }

    /** Opens the menu with this index (0 File, 1 Edit, 2 View, 3 Help) by clicking
        "File" and moving right with the keyboard; the menu's window, or 0. */
    static unsigned long openMenu(KorvanaProcess& app, unsigned long window, int index)
    {
        const auto bounds = test::windowBounds(window);
        // Under a window manager the program may not yet count itself as the
        // active application when the first click arrives; JUCE then closes the
        // menu at once, and the click makes it active. So: click until it opens.
        unsigned long menu = 0;
        for (int attempt = 0; attempt < 3 && menu == 0; ++attempt)
        {
            hoverAndClick({bounds.getX() + 20, bounds.getY() + 10});
            menu = app.waitForWindow("^menu$", 10000);
        }
        for (int i = 0; i < index && menu != 0; ++i)
        {
            const auto previous = menu;
            test::xdotool({"key", "Right"});
            menu = 0;
            test::waitUntil(
                [&]
                {
                    const auto found = app.waitForWindow("^menu$", 200);
                    menu = found != previous ? found : 0;
                    return menu != 0;
                },
                10000);
        }
        return menu;
    }

    /** Chooses the item at this position (separators not counted; -1 the last) of
        a menu with the keyboard; returns the window it opens (whose name matches
        opensPattern), or 0. */
    static unsigned long chooseMenuItem(KorvanaProcess& app, unsigned long window, int menuIndex,
                                        int itemIndex, const juce::String& opensPattern)
    {
        juce::StringArray keys{"key"};
        if (itemIndex < 0)
            keys.add("Up");
        for (int i = 0; i <= itemIndex; ++i)
            keys.add("Down");
        keys.add("Return");
        // Keys typed the moment a menu appears can come before the menu listens to
        // the keyboard: when the item's window does not come and the menu is still
        // open, the menu did not take the keys; it is closed and opened again.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (openMenu(app, window, menuIndex) == 0)
                break;
            test::xdotool(keys);
            if (const auto opened = app.waitForWindow(opensPattern, 15000))
                return opened;
            if (!app.visibleWindowNames().contains("menu"))
                break;
            test::xdotool({"key", "Escape"});
            test::waitUntil([&] { return !app.visibleWindowNames().contains("menu"); }, 5000);
        }
        ADD_FAILURE() << "menu " << menuIndex << ", item " << itemIndex
                      << " opened nothing: " << app.visibleWindowNames().joinIntoString(", ");
        return 0;
    }

    /** Whether a help page (help or release notes) shows in this part of the
        screen: its header's teal-to-blue band runs across most of a row near its
        top. Until the page's own process draws, the window shows whatever lay there
        before, which is no such band. */
    static bool showsHelpPage(juce::Rectangle<int> page, int scale = 1)
    {
        const auto row = captureScreen(page.withTrimmedTop(100 * scale).withHeight(1));
        if (!row.isValid() || row.getWidth() == 0)
            return false;
        int band = 0, samples = 0;
        for (int x = 0; x < row.getWidth(); x += 4, ++samples)
        {
            const auto c = row.getPixelAt(x, 0);
            band += c.getBlue() > 100 && c.getBlue() > c.getRed() + 40 ? 1 : 0;
        }
        return band * 2 > samples;
    }

    /** Whether the red banner (no controller) shows beside the menus, in the menu
        bar's free part. */
    static bool bannerShows(unsigned long window)
    {
        const auto bounds = windowBounds(window);
        const auto pixel = captureScreen({bounds.getRight() - 16, bounds.getY() + 12, 1, 1});
        if (!pixel.isValid())
            return false;
        const auto colour = pixel.getPixelAt(0, 0);
        return colour.getRed() > 120 && colour.getGreen() < 60 && colour.getBlue() < 60;
    }

    TestHome home;
};

} // namespace korvana::test
