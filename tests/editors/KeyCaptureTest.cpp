// The key capture as a person uses it: a popup with a capture button, keys typed
// with xdotool (XTest, as a keyboard would), and the X keycode of each key checked
// against the server's keymap.

#include "actions/platform/X11KeyReader.h"
#include "editors/PopupDialogWindow.h"

#include "GuiTestHelpers.h"
#include "KorvanaProcess.h"
#include "SelectionTestDoubles.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include "TestKeycodes.h"

namespace korvana
{
namespace
{

// Opens a real popup on the X display, hosting a test capture panel. Panel and popup share one
// real key reader, and the callback records what the capture reports.
class KeyCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::hasTestDisplay())
            GTEST_SKIP() << "needs an X display";
        reader = X11KeyReader::open();
        ASSERT_NE(reader, nullptr);
        panel = new test::KeyCapturePanel(callback, *reader);
        popup = std::make_unique<PopupDialogWindow>(panel, "keys", *reader);
        test::moveMouseTo({300, 300});
        popup->openPopup("keys");
        ASSERT_TRUE(test::pumpUntil([&] { return popup->isShowing(); }));
        test::pump(100);
    }

    void TearDown() override
    {
        // The popup goes first, and the panel it owns goes with it. Both were given the reader, so
        // the reader is reset last.
        popup.reset();
        reader.reset();
    }

    /** Clicks the capture button with the mouse, then types the keys. */
    void captureWithMouse(const juce::String& keys)
    {
        const auto centre = panel->keyButton.getScreenBounds().getCentre();
        test::clickAt(centre);
        // Waits for the detector itself to be capturing, then checks that the button shows it is
        // waiting.
        ASSERT_TRUE(test::pumpUntil([&] { return panel->detector.isCapturing(); }));
        ASSERT_EQ(panel->keyButton.getButtonText(), "... waiting for keys");
        // Calls left from earlier cases are dropped, so exactly one new call marks this capture.
        callback.calls.clear();
        test::pressKeys(test::nativeWindowOf(*popup), keys);
        ASSERT_TRUE(test::pumpUntil([&] { return !callback.calls.empty(); })) << keys;
        test::pump(50);
    }

    test::RecordingSelectionCallback callback;
    std::unique_ptr<X11KeyReader> reader;
    test::KeyCapturePanel* panel = nullptr; // owned by the popup
    std::unique_ptr<PopupDialogWindow> popup;
};

TEST_F(KeyCaptureTest, TypedKeysArriveWithTheirXKeycodeAndModifiers)
{
    struct Case
    {
        const char* keys;
        KeySym sym;
        int keyCode;   // JUCE's
        int modifiers; // shift 1, control 2, alt 4, Super 8
    };
    const Case cases[] = {
        {"a", XK_a, 'a', 0},
        {"shift+a", XK_a, 'A', 1},
        {"ctrl+space", XK_space, ' ', 2},
        {"Return", XK_Return, juce::KeyPress::returnKey, 0},
        {"space", XK_space, ' ', 0},
        {"Escape", XK_Escape, juce::KeyPress::escapeKey, 0},
        {"Tab", XK_Tab, juce::KeyPress::tabKey, 0},
        {"F5", XK_F5, juce::KeyPress::F5Key, 0},
        {"alt+Left", XK_Left, juce::KeyPress::leftKey, 4},
        {"ctrl+shift+1", XK_1, '!', 3},
        {"super+x", XK_x, 'x', 8},
        {"ctrl+alt+Home", XK_Home, juce::KeyPress::homeKey, 6},
    };
    for (const auto& c : cases)
    {
        // SCOPED_TRACE names this case's keys in any failure reported inside the loop.
        SCOPED_TRACE(c.keys);
        captureWithMouse(c.keys);
        ASSERT_EQ(callback.calls.size(), 1u);
        const auto& key = callback.lastKey;
        // The keycode must be the one the server's keymap gives the symbol, not one guessed from
        // the character.
        EXPECT_EQ(key.nativeCode, test::keycodeOf(c.sym));
        // Key codes are compared in lower case, so shift+a's expected 'A' matches whichever case
        // the capture reports.
        EXPECT_EQ(juce::CharacterFunctions::toLowerCase((juce::juce_wchar)key.getKeyCode()),
                  juce::CharacterFunctions::toLowerCase((juce::juce_wchar)c.keyCode));
        EXPECT_EQ(key.getModifierFlags(), c.modifiers);
        // After each key the capture has stopped and the button is back to its idle text.
        EXPECT_FALSE(panel->detector.isCapturing());
        EXPECT_EQ(panel->keyButton.getButtonText(), "Key Press...");
        EXPECT_TRUE(popup->isVisible()) << "Escape and Return are captured, not acted on";
    }
}

TEST_F(KeyCaptureTest, KeysTypedBeforeTheCaptureStartedAreNotTaken)
{
    // Typed into the panel before the capture button is clicked: the capture must
    // match the key pressed afterwards, even where both give the same character.
    test::pressKeys(test::nativeWindowOf(*popup), "KP_1 b c");
    test::pump(100);
    // Nothing reaches the callback before the capture button is clicked.
    EXPECT_TRUE(callback.calls.empty());
    captureWithMouse("1");
    // KP_1 and 1 both give '1', so only the keycode shows that the main-row key pressed later was
    // the one taken.
    EXPECT_EQ(callback.lastKey.nativeCode, test::keycodeOf(XK_1));
    EXPECT_EQ(callback.lastKey.getKeyCode(), '1');
}

TEST_F(KeyCaptureTest, ACaptureButtonReachedWithTheKeyboardStillReadsTheKeycode)
{
    // A click puts focus on the other button, then Shift+Tab moves it back to the capture button.
    // The capture button itself is never clicked.
    test::clickAt(panel->otherButton.getScreenBounds().getCentre());
    ASSERT_TRUE(test::pumpUntil([&] { return panel->otherButton.hasKeyboardFocus(false); }));
    test::pressKeys(test::nativeWindowOf(*popup), "shift+Tab");
    ASSERT_TRUE(test::pumpUntil([&] { return panel->keyButton.hasKeyboardFocus(false); }));
    EXPECT_TRUE(callback.calls.empty());

    // With --clearmodifiers, xdotool clears any modifiers it finds active before typing. The key
    // that arrives should therefore carry only Ctrl, flag 2.
    test::xdotool({"key", "--clearmodifiers", "ctrl+q"});
    ASSERT_TRUE(test::pumpUntil([&] { return !callback.calls.empty(); }));
    EXPECT_EQ(callback.lastKey.nativeCode, test::keycodeOf(XK_q));
    EXPECT_EQ(callback.lastKey.getModifierFlags(), 2);
}

// Checks keysymGivesKey against a table. Keypad symbols and ISO_Left_Tab match the main key JUCE
// gives, and shifted A matches 'a' with Shift and the character 'A'. A symbol of 0x01000000 plus a
// code point matches that Unicode character. A modifier symbol or NoSymbol matches no key.
TEST(X11KeyReaderTest, KeySymbolsGiveJuceKeysAsJuceReadsThem)
{
    struct Case
    {
        unsigned long sym;
        juce::KeyPress key;
        bool gives;
    };
    const Case cases[] = {
        {XK_a, juce::KeyPress('a'), true},
        {XK_A, juce::KeyPress('a', juce::ModifierKeys::shiftModifier, 'A'), true},
        {XK_a, juce::KeyPress('b'), false},
        {XK_KP_1, juce::KeyPress('1'), true},
        {XK_KP_Enter, juce::KeyPress(juce::KeyPress::returnKey), true},
        {XK_Return, juce::KeyPress(juce::KeyPress::returnKey), true},
        {XK_ISO_Left_Tab, juce::KeyPress(juce::KeyPress::tabKey), true},
        {XK_F12, juce::KeyPress(juce::KeyPress::F12Key), true},
        {XK_F12, juce::KeyPress(juce::KeyPress::F11Key), false},
        {XK_KP_Left, juce::KeyPress(juce::KeyPress::leftKey), true},
        {XK_Home, juce::KeyPress(juce::KeyPress::homeKey), true},
        {XK_Delete, juce::KeyPress(juce::KeyPress::deleteKey), true},
        {XK_udiaeresis, juce::KeyPress(0xfc, {}, 0xfc), true},
        {0x010020ac, juce::KeyPress(0x20ac, {}, 0x20ac), true}, // euro sign as Unicode
        {XK_Shift_L, juce::KeyPress('a'), false},
        {NoSymbol, juce::KeyPress('a'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X11KeyReader::keysymGivesKey(c.sym, c.key), c.gives)
            << std::hex << c.sym << " " << c.key.getTextDescription();
}

} // namespace
} // namespace korvana
