// The hotkey popup: its panel on its own, and the preferences panel choosing a hotkey
// through it as a person does (the row's button, the popup, a key typed on the
// keyboard), with the hotkey then working system-wide.

#include "GuiTestHelpers.h"
#include "PanelTestHelpers.h"
#include "SelectionTestDoubles.h"
#include "TestDisplay.h"

#include "actions/HotKeyRegistry.h"
#include "actions/platform/X11KeyReader.h"
#include "document/GestureConfig.h"
#include "editors/HotKeySelectionComponent.h"
#include "editors/PopupDialogContentComponent.h"
#include "editors/PopupDialogWindow.h"
#include "editors/PreferencesComponent.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#undef KeyPress
#undef KeyRelease

namespace korvana
{
namespace
{
using test::child;

// Uses only fakes, so it needs no display. Each modifier toggle is clicked in turn and must add
// its own bit: Shift 1, Ctrl 2, Alt 4 and Super 8. After all four the raw flags are 1+2+4+8 = 15.
TEST(HotKeySelectionComponent, ModifierTogglesAddUpAndAResetClearsThem)
{
    test::RecordingSelectionCallback callback;
    test::FakeKeyReader reader;
    HotKeySelectionComponent panel(callback, reader);
    EXPECT_EQ(panel.getWidth(), 470);
    EXPECT_EQ(panel.getHeight(), 96);

    const std::pair<const char*, int> toggles[] = {
        {"Shift", 1}, {"Ctrl", 2}, {"Alt", 4}, {"Super", 8}};
    for (const auto& [name, flag] : toggles)
    {
        auto& toggle = child<juce::Button>(panel, name);
        EXPECT_EQ(toggle.getButtonText(), name);
        test::click(toggle);
        EXPECT_TRUE(toggle.getToggleState()) << name;
        EXPECT_NE(panel.getModifiers().getRawFlags() & flag, 0) << name;
    }
    EXPECT_EQ(panel.getModifiers().getRawFlags(), 15);

    // A second click takes the modifier away again.
    test::click(child<juce::Button>(panel, "Alt"));
    // Taking Alt's bit 4 away from 15 leaves 11, for Shift, Ctrl and Super.
    EXPECT_EQ(panel.getModifiers().getRawFlags(), 11);
    EXPECT_FALSE(child<juce::Button>(panel, "Alt").getToggleState());

    // "Clear HotKey" reports "no action" with an empty description.
    test::click(child<juce::Button>(panel, "clear"));
    ASSERT_EQ(callback.calls.size(), 1u);
    // Clearing leaves the toggles as they were. The record of the one call ends in the flags 11,
    // still set, and an empty description.
    EXPECT_EQ(callback.calls[0], "action 0 11 ''");

    auto& keyPress = child<juce::Button>(panel, "keyPress");
    test::click(keyPress);
    EXPECT_EQ(keyPress.getButtonText(), "... waiting for keys");
    // Starting a key press opens one reader on the fake, and the hide below must close it again.
    EXPECT_EQ(reader.readers, 1);

    // Hiding (or showing) the panel returns it to its neutral state.
    panel.setVisible(false);
    EXPECT_EQ(panel.getModifiers().getRawFlags(), 0);
    EXPECT_EQ(keyPress.getButtonText(), "Key Press...");
    EXPECT_EQ(reader.readers, 0);
    for (const auto& [name, flag] : toggles)
        EXPECT_FALSE(child<juce::Button>(panel, name).getToggleState()) << name;
    EXPECT_TRUE(panel.isKeyPressTarget(&keyPress));
    EXPECT_FALSE(panel.isKeyPressTarget(&child<juce::Button>(panel, "clear")));
    EXPECT_TRUE(panel.getDescription().isEmpty());
}

//==============================================================================
class RecordingHotKeys : public HotKeyListener
{
public:
    // Keeps each hotkey id it is told of, in order, so a test can wait until the list is no longer
    // empty.
    void hotKeyPressed(int id) override { ids.push_back(id); }
    std::vector<int> ids;
};

// Runs the real preferences panel on a live X display, with a real key reader and hotkey registry,
// and types keys with xdotool. Each test is skipped when the display or xdotool is missing.
class HotKeyPopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::hasTestDisplay())
            GTEST_SKIP() << "needs an X display";
        if (test::xdotool({"version"}).isEmpty())
            GTEST_SKIP() << "needs xdotool";
        reader = X11KeyReader::open();
        ASSERT_NE(reader, nullptr);
        // The registry reports presses to the recording listener. Its handler is installed before
        // the panel loads the stored preferences, and a later test needs a stored hotkey to be
        // grabbed after that load.
        hotKeys = std::make_unique<HotKeyRegistry>(listener);
        hotKeys->installHandler();

        PreferencesComponent::Services services;
        services.settings = &settings;
        services.hotKeys = hotKeys.get();
        services.keyReader = reader.get();
        panel = std::make_unique<PreferencesComponent>(std::move(services));
        panel->loadPreferences();
        test::moveMouseTo({200, 200});
    }

    void TearDown() override
    {
        // The panel goes first, while the registry and reader whose pointers it was handed through
        // Services still exist. The registry goes next, then the reader.
        panel = nullptr;
        hotKeys = nullptr;
        reader = nullptr;
    }

    // Asks the X server for a key symbol's keycode over a display connection of its own. The
    // result is 0 when no display opens, and Xlib also gives 0 for a symbol with no key in the
    // keymap.
    static unsigned int keycodeOf(KeySym sym)
    {
        auto* display = XOpenDisplay(nullptr);
        const unsigned int code = display != nullptr ? XKeysymToKeycode(display, sym) : 0u;
        if (display != nullptr)
            XCloseDisplay(display);
        return code;
    }

    /** Clicks the row's button and waits for the popup. */
    HotKeySelectionComponent& openPopupFor(const char* rowKey)
    {
        test::click(child<juce::Button>(*panel, rowKey));
        auto* popup = panel->getHotKeyPopup();
        // This throws instead of asserting because gtest's ASSERT macros only work in functions
        // returning void. A popup not shown in time fails the test through the exception.
        if (popup == nullptr || !test::pumpUntil([&] { return popup->isShowing(); }))
            throw std::runtime_error("the hotkey popup did not open");
        test::pump(100);
        return *dynamic_cast<HotKeySelectionComponent*>(popup->getHostedComponent());
    }

    /** Clicks "Key Press..." with the mouse and types the keys on the keyboard. */
    void typeKey(HotKeySelectionComponent& selection, const juce::String& keys)
    {
        auto& button = child<juce::Button>(selection, "keyPress");
        // A real mouse click on screen. The helper then waits until the button's text leaves "Key
        // Press...", which shows the capture started before any key is sent.
        test::clickAt(button.getScreenBounds().getCentre());
        ASSERT_TRUE(test::pumpUntil([&] { return button.getButtonText() != "Key Press..."; }));
        test::pressKeys(test::nativeWindowOf(*panel->getHotKeyPopup()), keys);
        // Taking a key closes the popup, so its hiding marks the end of the capture.
        ASSERT_TRUE(test::pumpUntil([&] { return !panel->getHotKeyPopup()->isVisible(); })) << keys;
    }

    juce::PropertySet settings;
    RecordingHotKeys listener;
    std::unique_ptr<X11KeyReader> reader;
    std::unique_ptr<HotKeyRegistry> hotKeys;
    std::unique_ptr<PreferencesComponent> panel;
};

TEST_F(HotKeyPopupTest, AKeyTypedInThePopupBecomesTheHotKeyAndWorks)
{
    auto& selection = openPopupFor("hotKeyToggleLeftMode");
    // While the popup is open, the panel reports this row's hotkey id, 4, as the one being chosen.
    // It goes back to 0 once the key is stored.
    EXPECT_EQ(panel->getHotKeyBeingChosen(), 4);
    EXPECT_EQ(panel->getHotKeyPopup()->getPopupContent().getTitleLabel().getText(),
              "Select a key for Toggle Left Mode");

    // Shift from the panel's toggle, Ctrl held on the keyboard.
    test::click(child<juce::Button>(selection, "Shift"));
    typeKey(selection, "ctrl+F5");

    const auto f5 = keycodeOf(XK_F5);
    // Stored as JUCE key code, X keycode and modifier flags. Shift from the toggle (1) plus Ctrl
    // held while typing (2) gives 3.
    EXPECT_EQ(settings.getValue("hotKeyToggleLeftMode"),
              juce::String(juce::KeyPress::F5Key) + " " + juce::String(f5) + " 3");
    EXPECT_EQ(panel->getHotKeyBeingChosen(), 0);
    EXPECT_TRUE(hotKeys->isGrabbed(4));
    EXPECT_EQ(child<juce::Button>(*panel, "hotKeyToggleLeftMode").getButtonText(),
              GestureConfig::getModifiersText(juce::ModifierKeys(3), false) + "F5");

    // Pressed anywhere, the combination reaches the application as hotkey 4.
    test::xdotool({"key", "ctrl+shift+F5"});
    EXPECT_TRUE(test::pumpUntil([&] { return !listener.ids.empty(); }));
    EXPECT_EQ(listener.ids, std::vector<int>{4});
}

TEST_F(HotKeyPopupTest, EscapeIsAKeyWhileWaitingForOneNotAClose)
{
    auto& selection = openPopupFor("hotKeyToggleRightMode");
    // Escape typed after the capture started is stored as the hotkey, with modifiers 0, and does
    // not close the popup without a choice.
    typeKey(selection, "Escape");
    EXPECT_EQ(settings.getValue("hotKeyToggleRightMode"),
              juce::String(juce::KeyPress::escapeKey) + " " + juce::String(keycodeOf(XK_Escape)) +
                  " 0");
}

TEST_F(HotKeyPopupTest, ClearHotKeyRemovesItAndClosingWithoutAChoiceChangesNothing)
{
    // A stored F7 with flag 4 (Alt) is loaded so that the registry grabs it as id 6 before the
    // popup is used.
    settings.setValue("hotKeyActivateRightTriggerMode", juce::String(juce::KeyPress::F7Key) + " " +
                                                            juce::String(keycodeOf(XK_F7)) + " 4");
    panel->loadPreferences();
    ASSERT_TRUE(hotKeys->isGrabbed(6));

    // Closed with Escape before "Key Press...": nothing is stored or removed.
    openPopupFor("hotKeyActivateRightTriggerMode");
    test::pressKeys(test::nativeWindowOf(*panel->getHotKeyPopup()), "Escape");
    ASSERT_TRUE(test::pumpUntil([&] { return !panel->getHotKeyPopup()->isVisible(); }));
    EXPECT_TRUE(hotKeys->isGrabbed(6));
    EXPECT_TRUE(settings.containsKey("hotKeyActivateRightTriggerMode"));

    auto& selection = openPopupFor("hotKeyActivateRightTriggerMode");
    // Clear, clicked with the mouse, closes the popup and removes both the stored key and its
    // registration. The row's button then reads "...".
    test::clickAt(child<juce::Button>(selection, "clear").getScreenBounds().getCentre());
    ASSERT_TRUE(test::pumpUntil([&] { return !panel->getHotKeyPopup()->isVisible(); }));
    EXPECT_FALSE(settings.containsKey("hotKeyActivateRightTriggerMode"));
    EXPECT_FALSE(hotKeys->isRegistered(6));
    EXPECT_EQ(child<juce::Button>(*panel, "hotKeyActivateRightTriggerMode").getButtonText(), "...");
    EXPECT_EQ(panel->getHotKeyBeingChosen(), 0);
}

} // namespace
} // namespace korvana
