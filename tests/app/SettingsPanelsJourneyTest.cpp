// The preferences and document settings dialogs in the real program: reached through
// the menu and the keyboard, changing what they change, as a person uses them.

#include "ProgramJourneyTest.h"
#include "ScreenCapture.h"

#include <gtest/gtest.h>

#include "X11TestClient.h"

namespace korvana
{
namespace
{
using test::KorvanaProcess;
using test::TestHome;

class SettingsPanelsJourneyTest : public test::ProgramJourneyTest
{
protected:
    /** Whether the round tick box of the toggle at these bounds (inside the window
        area given) shows its dark tick: the middle of an empty box is all light. */
    static bool isTicked(juce::Rectangle<int> window, juce::Rectangle<int> toggle)
    {
        const auto centre = window.getPosition() + toggle.getPosition() +
                            juce::Point<int>(10, toggle.getHeight() / 2);
        const auto image = test::captureScreen({centre.x - 4, centre.y - 4, 8, 8});
        // A ticked box shows its white tick or dot on the dark box.
        int light = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                light += image.getPixelAt(x, y).getBrightness() > 0.8f ? 1 : 0;
        return light >= 4;
    }

    /** Edit > Preferences... (the menu's last item); the dialog's window, or 0. */
    static unsigned long openPreferences(KorvanaProcess& app, unsigned long mainWindow)
    {
        const auto bounds = test::windowBounds(mainWindow);
        test::xdotool({"windowactivate", "--sync", juce::String(mainWindow)});
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            hoverAndClick({bounds.getX() + 70, bounds.getY() + 10});
            if (app.waitForWindow("^menu$", 10000) != 0)
                break;
        }
        test::xdotool({"key", "Up", "Return"});
        return app.waitForWindow("^Preferences$", 5000);
    }
};
} // namespace

TEST_F(SettingsPanelsJourneyTest, StoredHotKeyWorksFromStartAndPreferencesOpenFromTheEditMenu)
{
    test::X11TestClient keys;
    const int k = keys.keycode(XK_k);
    juce::StringPairArray settings;
    settings.set("firstLaunch", "0");
    // Ctrl+Alt+K toggles the actions: "75 <keycode> 6".
    settings.set("hotKeyToggleActionsActive", "75 " + juce::String(k) + " 6");
    settings.set("dexterityDetection", "5");
    home.writeSettings(settings);

    KorvanaProcess app(home, {});
    const auto window = app.waitForWindow("^Korvana - untitled$");
    ASSERT_NE(window, 0u) << app.getErrorOutput();

    // The preferences reached the hotkeys at start-up, without the panel being opened.
    test::xdotool({"key", "ctrl+alt+k"});
    EXPECT_TRUE(test::waitUntil(
        [&] { return test::windowName(window) == "Korvana - untitled (disabled)"; }, 5000))
        << test::windowName(window);
    test::xdotool({"key", "ctrl+alt+k"});
    EXPECT_TRUE(
        test::waitUntil([&] { return test::windowName(window) == "Korvana - untitled"; }, 5000));

    const auto preferences = openPreferences(app, window);
    ASSERT_NE(preferences, 0u) << app.visibleWindowNames().joinIntoString(", ");
    const auto panel = test::windowBounds(preferences);
    EXPECT_EQ(panel.getWidth(), 680);
    EXPECT_EQ(panel.getHeight(), 881); // with the Input group
    juce::Thread::sleep(300);
    test::saveScreenshot("preferences-window", panel);

    // The stored hand-assignment rule shows: "Right side is left hand, left side is
    // right hand" is on, the default "Left side is left hand, ..." is not.
    EXPECT_TRUE(isTicked(panel, {26, 494 + 27, 200, 40}));
    EXPECT_FALSE(isTicked(panel, {26, 453 + 27, 200, 40}));

    test::pressKeys(preferences, "Escape");
    EXPECT_TRUE(test::waitUntil([&] { return app.visibleWindowNames().size() == 1; }, 5000))
        << app.visibleWindowNames().joinIntoString(", ");

    EXPECT_EQ(app.quitWithKeys(window), 0) << app.getErrorOutput();
}

TEST_F(SettingsPanelsJourneyTest, AHotKeyChosenInThePreferencesWorksAtOnce)
{
    home.writeSettings(notFirstLaunch());
    KorvanaProcess app(home, {});
    const auto window = app.waitForWindow("^Korvana - untitled$");
    ASSERT_NE(window, 0u) << app.getErrorOutput();

    const auto preferences = openPreferences(app, window);
    ASSERT_NE(preferences, 0u) << app.visibleWindowNames().joinIntoString(", ");
    const auto panel = test::windowBounds(preferences);

    // "Toggle sleep/wake": its button opens the popup, which captures Ctrl+Alt+J.
    clickAt(panel.getPosition() + juce::Point<int>(516 + 68, 37 + 12));
    const auto popup = app.waitForWindow("^select a key$", 5000);
    ASSERT_NE(popup, 0u) << app.visibleWindowNames().joinIntoString(", ");
    juce::Thread::sleep(300);
    const auto popupBounds = test::windowBounds(popup);
    test::saveScreenshot("hotkey-popup-window", popupBounds);
    // "Key Press..." sits at (8, 56) in the panel, which sits at (6, 30) in the popup.
    clickAt(popupBounds.getPosition() + juce::Point<int>(6 + 8 + 61, 30 + 56 + 12));
    juce::Thread::sleep(300);
    test::xdotool({"key", "ctrl+alt+j"});
    EXPECT_TRUE(test::waitUntil([&] { return app.visibleWindowNames().size() == 2; }, 5000))
        << app.visibleWindowNames().joinIntoString(", ");

    // At once, from anywhere: the actions are switched off and on again.
    test::xdotool({"key", "ctrl+alt+j"});
    EXPECT_TRUE(test::waitUntil(
        [&] { return test::windowName(window) == "Korvana - untitled (disabled)"; }, 5000))
        << test::windowName(window);
    test::xdotool({"key", "ctrl+alt+j"});
    EXPECT_TRUE(
        test::waitUntil([&] { return test::windowName(window) == "Korvana - untitled"; }, 5000));

    // "ok" saves the settings: the hotkey is in the file.
    clickAt(panel.getPosition() + juce::Point<int>(340, 828 + 27));
    EXPECT_TRUE(test::waitUntil([&] { return app.visibleWindowNames().size() == 1; }, 5000));
    EXPECT_TRUE(test::waitUntil(
        [&] { return home.readSettings()["hotKeyToggleActionsActive"].endsWith(" 6"); }, 5000))
        << home.readSettings()["hotKeyToggleActionsActive"];
}

TEST_F(SettingsPanelsJourneyTest, DocumentSettingsEditTheDocumentUndoably)
{
    home.writeSettings(notFirstLaunch());
    KorvanaProcess app(home, {});
    const auto window = app.waitForWindow("^Korvana - untitled$");
    ASSERT_NE(window, 0u) << app.getErrorOutput();

    const auto dialog = app.pressKeysForWindow(window, "ctrl+comma", "^Document Settings$");
    ASSERT_NE(dialog, 0u) << app.visibleWindowNames().joinIntoString(", ");
    const auto panel = test::windowBounds(dialog);
    EXPECT_EQ(panel.getWidth(), 360);
    EXPECT_EQ(panel.getHeight(), 461);
    juce::Thread::sleep(300);
    test::saveScreenshot("document-settings-window", panel);

    const juce::Rectangle<int> trigger{200, 140, 128, 24}, steering{200, 167, 128, 24};
    EXPECT_TRUE(isTicked(panel, trigger));
    EXPECT_FALSE(isTicked(panel, steering));

    // "Steering Mode" for the left hand: the document has changed.
    clickAt(panel.getPosition() + steering.getCentre());
    EXPECT_TRUE(
        test::waitUntil([&] { return test::windowName(window) == "Korvana - untitled *"; }, 5000))
        << test::windowName(window);
    EXPECT_TRUE(test::waitUntil([&] { return isTicked(panel, steering); }, 2000));
    EXPECT_FALSE(isTicked(panel, trigger));

    // Undone from the main window, while the panel stays open: it shows the
    // document's settings again.
    test::pressKeys(window, "ctrl+z");
    EXPECT_TRUE(test::waitUntil([&] { return isTicked(panel, trigger); }, 5000));
    EXPECT_FALSE(isTicked(panel, steering));
}

} // namespace korvana
