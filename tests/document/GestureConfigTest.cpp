/*
 * Checks GestureConfig, the record that binds a gesture code to an action with modifier flags, key
 * code, native code, path and description. A value-parameterised suite renders each ActionKind,
 * and a set of systemKey key codes, into display text and raw text and compares both with expected
 * strings. Further tests cover the order of modifier text and which bits it keeps, per-word
 * translation through juce::LocalisedStrings, the default-constructed record, and equality and
 * ordering across all seven fields, including use as std::set keys.
 */
#include "document/GestureConfig.h"

#include <gtest/gtest.h>

#include <set>

namespace korvana
{
namespace
{
// The short form of the modifiers, as a PC keyboard names them.
const juce::String controlSym = "Ctrl+";
const juce::String shiftSym = "Shift+";
const juce::String optionSym = "Alt+";
// Display text joins modifiers with these compact symbols, while raw text uses the spaced form
// such as "Ctrl + ", as the rows below expect.
const juce::String commandSym = "Super+";

// Every record made here shares one gesture code, native code 0 and an empty description, so rows
// differ only in action, modifiers, key code and path; keyCode defaults to -1, the same key-less
// value the default record holds.
GestureConfig make(ActionKind action, int modifiers = 0, int keyCode = -1,
                   const juce::String& path = {})
{
    return GestureConfig(0x1711, action, juce::ModifierKeys(modifiers), keyCode, 0, path, {});
}

// One parameter row: the record plus the exact strings expected from getDisplayText and
// getRawText.
struct TextCase
{
    GestureConfig config;
    juce::String display;
    juce::String raw;
};

// Lets gtest name a failing row by its action number, key code and raw modifier flags instead of
// dumping the struct's bytes.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << "action " << static_cast<int>(c.config.action) << " key " << c.config.keyCode << " mods "
        << c.config.modifierFlags.getRawFlags();
}

class GestureConfigText : public ::testing::TestWithParam<TextCase>
{
};

// Both suites below run through this one test. The rows expect modifier prefixes only for
// keyPress, clicks and scrolls; capsLock, mouse moves and switchMode with modifiers still render
// bare. The default record, none, the legacy kinds and out-of-range values 37 and -5 all render as
// "...", keyPress with key code 0 renders empty, and launchFile shows the last path component or a
// relative path unchanged.
TEST_P(GestureConfigText, RendersDisplayAndRawText)
{
    const auto& c = GetParam();
    EXPECT_EQ(c.config.getDisplayText(), c.display);
    EXPECT_EQ(c.config.getRawText(), c.raw);
}

// Short names for the flag values, so rows read as bit unions such as shift | command.
constexpr int shift = ModifierFlag::shift, control = ModifierFlag::control,
              option = ModifierFlag::option, command = ModifierFlag::command;

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryActionKind, GestureConfigText, ::testing::Values(
    TextCase{GestureConfig(), "...", "..."},
    TextCase{make(ActionKind::none, control), "...", "..."},
    TextCase{make(ActionKind::keyPress, control | command), controlSym + commandSym,
             "Ctrl + Super + "},
    TextCase{make(ActionKind::keyPress, shift | command, 'A'), shiftSym + commandSym + "A",
             "Shift + Super + A"},
    TextCase{make(ActionKind::keyPress, 0, juce::KeyPress::spaceKey), "spacebar", "spacebar"},
    TextCase{make(ActionKind::keyPress, 0, 0), "", ""},
    TextCase{make(ActionKind::capsLock, shift), "CapsLock", "CapsLock"},
    TextCase{make(ActionKind::legacyShift), "...", "..."},
    TextCase{make(ActionKind::legacyControl), "...", "..."},
    TextCase{make(ActionKind::legacyOption), "...", "..."},
    TextCase{make(ActionKind::legacyCommand), "...", "..."},
    TextCase{make(ActionKind::leftClick, shift | option), shiftSym + optionSym + "Left Click",
             "Shift + Alt + Mouse Click Left"},
    TextCase{make(ActionKind::centerClick), "Center Click", "Mouse Click Center"},
    TextCase{make(ActionKind::rightClick, control), controlSym + "Right Click",
             "Ctrl + Mouse Click Right"},
    TextCase{make(ActionKind::doubleClick), "Double Click", "Mouse Click Double"},
    TextCase{make(ActionKind::mouseMoveUp, shift), "Mouse Move Up", "Mouse Move Up"},
    TextCase{make(ActionKind::mouseMoveDown), "Mouse Move Down", "Mouse Move Down"},
    TextCase{make(ActionKind::mouseMoveLeft), "Mouse Move Left", "Mouse Move Left"},
    TextCase{make(ActionKind::mouseMoveRight), "Mouse Move Right", "Mouse Move Right"},
    TextCase{make(ActionKind::scrollUp, command), commandSym + "Scroll Up",
             "Super + Scroll Wheel Up"},
    TextCase{make(ActionKind::scrollDown), "Scroll Down", "Scroll Wheel Down"},
    TextCase{make(ActionKind::scrollLeft), "Scroll Left", "Scroll Wheel Left"},
    TextCase{make(ActionKind::scrollRight), "Scroll Right", "Scroll Wheel Right"},
    TextCase{make(ActionKind::reposition), "Reposition", "Reposition"},
    TextCase{make(ActionKind::mediaPlay), "Media Play", "Media Play"},
    TextCase{make(ActionKind::mediaStop), "Media Stop", "Media Stop"},
    TextCase{make(ActionKind::mediaRewind), "Media Rewind", "Media Rewind"},
    TextCase{make(ActionKind::mediaFastForward), "Media Fast Forward", "Media Fast Forward"},
    TextCase{make(ActionKind::volumeMute), "Volume Mute", "Volume Mute"},
    TextCase{make(ActionKind::volumeQuieter), "Volume Quieter", "Volume Quieter"},
    TextCase{make(ActionKind::volumeLouder), "Volume Louder", "Volume Louder"},
    TextCase{make(ActionKind::modifiersOnly), "", ""},
    TextCase{make(ActionKind::modifiersOnly, 15), "Ctrl + Shift + Alt + Super",
             "Ctrl + Shift + Alt + Super"},
    TextCase{make(ActionKind::modifiersOnly, command | 16), "Super", "Super"},
    TextCase{make(ActionKind::switchMode, shift), "Switch Mode", "Switch Mode"},
    TextCase{make(ActionKind::launchFile, 0, -1, "/Applications/Chess.app"), "Chess.app",
             "Chess.app"},
    TextCase{make(ActionKind::launchFile, 0, -1, "relative"), "relative", "relative"},
    TextCase{make(ActionKind::sleepWake), "Sleep/Wake", "Sleep/Wake"},
    TextCase{make(ActionKind::systemLock), "System Lock", "System Lock"},
    TextCase{make(ActionKind::systemSleep), "System Sleep", "System Sleep"},
    TextCase{make(ActionKind::systemLogout), "System Logout", "System Logout"},
    TextCase{make(ActionKind::systemRestart), "System Restart", "System Restart"},
    TextCase{make(ActionKind::systemHalt), "System Halt", "System Halt"},
    TextCase{make(static_cast<ActionKind>(37)), "...", "..."},
    TextCase{make(static_cast<ActionKind>(-5)), "...", "..."}));

// For systemKey the key code picks the name. Codes 5 and -1 are expected to fall back to "..."
// like an unknown action, and for codes 100 and 104 the display text drops the leading "Show "
// that the raw text keeps.
INSTANTIATE_TEST_SUITE_P(EverySystemKey, GestureConfigText, ::testing::Values(
    TextCase{make(ActionKind::systemKey, 0, 2), "Brightness Up", "Brightness Up"},
    TextCase{make(ActionKind::systemKey, 0, 3), "Brightness Down", "Brightness Down"},
    TextCase{make(ActionKind::systemKey, 0, 15), "Video Mirror On/Off", "Video Mirror On/Off"},
    TextCase{make(ActionKind::systemKey, 0, 17), "Media Next", "Media Next"},
    TextCase{make(ActionKind::systemKey, 0, 18), "Media Previous", "Media Previous"},
    TextCase{make(ActionKind::systemKey, 0, 21), "Illumination Up", "Illumination Up"},
    TextCase{make(ActionKind::systemKey, 0, 22), "Illumination Down", "Illumination Down"},
    TextCase{make(ActionKind::systemKey, 0, 23), "Illumination On/Off", "Illumination On/Off"},
    TextCase{make(ActionKind::systemKey, 0, 100), "Application Windows",
             "Show Application Windows"},
    TextCase{make(ActionKind::systemKey, 0, 101), "Show Dashboard", "Show Dashboard"},
    TextCase{make(ActionKind::systemKey, 0, 102), "Show Desktop", "Show Desktop"},
    TextCase{make(ActionKind::systemKey, 0, 103), "Show Launchpad", "Show Launchpad"},
    TextCase{make(ActionKind::systemKey, 0, 104), "Mission Control", "Show Mission Control"},
    TextCase{make(ActionKind::systemKey, 0, 5), "...", "..."},
    TextCase{make(ActionKind::systemKey, 0, -1), "...", "..."}));
// clang-format on

TEST(GestureConfig, ModifierTextUsesFixedOrderAndOnlyKeyboardBits)
{
    // All four keyboard bits plus the left mouse button bit; the expected text omits the button
    // and lists the keyboard modifiers as Ctrl, Shift, Alt, Super.
    const juce::ModifierKeys all(ModifierFlag::keyboardMask |
                                 juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ(GestureConfig::getModifiersText(all, false),
              controlSym + shiftSym + optionSym + commandSym);
    // The second argument selects the spaced raw form "Ctrl + " over the compact "Ctrl+".
    EXPECT_EQ(GestureConfig::getModifiersText(juce::ModifierKeys(control | shift), true),
              "Ctrl + Shift + ");
    // Bits 16 and 32 are outside the keyboard bits, so they yield empty text, just as no flags do.
    EXPECT_EQ(GestureConfig::getModifiersText(juce::ModifierKeys(16 | 32), true), "");
    EXPECT_EQ(GestureConfig::getModifiersText({}, false), "");
}

TEST(GestureConfig, ModifierWordsAreTranslatedOneByOne)
{
    // The mappings translate only "Ctrl" and "Left Click". The expected strings show each modifier
    // word and the action name looked up separately before joining, while untranslated words such
    // as Shift and "Mouse Click Left" pass through unchanged.
    auto* strings = new juce::LocalisedStrings(
        "language: Test\n\"Ctrl\" = \"CTL\"\n\"Left Click\" = \"LC\"\n", false);
    juce::LocalisedStrings::setCurrentMappings(strings);
    const auto config = make(ActionKind::leftClick, control | shift);
    const auto display = config.getDisplayText();
    const auto raw = config.getRawText();
    // Both texts are captured first so the global mappings are reset before any expectation runs;
    // JUCE owns and deletes the mappings object, so there is no delete here.
    juce::LocalisedStrings::setCurrentMappings(nullptr);

    EXPECT_EQ(display, "CTL+Shift+LC");
    EXPECT_EQ(raw, "CTL + Shift + Mouse Click Left");
}

TEST(GestureConfig, DefaultRecordIsTheMissingBinding)
{
    // The default record stands for an absent binding: gesture code -1, action none, no flags, key
    // -1, native code 0 and empty strings.
    const GestureConfig config;
    EXPECT_EQ(config.gestureCode, -1);
    EXPECT_EQ(config.action, ActionKind::none);
    EXPECT_EQ(config.modifierFlags.getRawFlags(), 0);
    EXPECT_EQ(config.keyCode, -1);
    EXPECT_EQ(config.nativeCode, 0u);
    EXPECT_TRUE(config.path.isEmpty());
    EXPECT_TRUE(config.description.isEmpty());
}

TEST(GestureConfig, EqualityAndOrderCoverEveryField)
{
    const GestureConfig base(0x1711, ActionKind::keyPress, juce::ModifierKeys(1), 65, 10, "/a",
                             "d");
    // Seven copies, each with exactly one field raised above base's value, one copy per field.
    std::vector<GestureConfig> changed(7, base);
    changed[0].gestureCode = 0x1712;
    changed[1].action = ActionKind::capsLock;
    changed[2].modifierFlags = juce::ModifierKeys(2);
    changed[3].keyCode = 66;
    changed[4].nativeCode = 11;
    changed[5].path = "/b";
    changed[6].description = "e";

    // A copy compares equal, and operator!= agrees with operator==.
    EXPECT_EQ(base, GestureConfig(base));
    EXPECT_FALSE(base != GestureConfig(base));
    for (size_t i = 0; i < changed.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NE(base, changed[i]);
        // Each copy differs only by a larger field, so base must sort first whichever single field
        // differs.
        EXPECT_TRUE(base < changed[i]);
        EXPECT_FALSE(changed[i] < base);
    }
    EXPECT_NE(GestureConfig(), base);
}

TEST(GestureConfig, OrderIsLexicographicInDeclarationOrder)
{
    // An earlier field decides even when every later field points the other way.
    const GestureConfig low(1, ActionKind::systemHalt, juce::ModifierKeys(15), 999, 0xFFFFFFFFu,
                            "zzz", "zzz");
    // Every field of low after gestureCode is at least as large as high's, so low < high holds
    // only if gestureCode is compared first.
    const GestureConfig high(2, ActionKind::none, {}, -1, 0, "", "");
    EXPECT_TRUE(low < high);
    EXPECT_FALSE(high < low);

    GestureConfig negative = high;
    negative.keyCode = -2;
    EXPECT_TRUE(negative < high); // keyCode is signed
}

TEST(GestureConfig, NativeCodeComparesUnsigned)
{
    GestureConfig small(0x1711, ActionKind::keyPress, {}, 65, 1, {}, {});
    GestureConfig large = small;
    // 4294967295u is the largest uint32 value; a signed comparison would read it as -1 and sort it
    // before 1.
    large.nativeCode = 4294967295u;
    EXPECT_TRUE(small < large);
    EXPECT_FALSE(large < small);

    // The duplicate small collapses because the set treats records where neither is less as equal,
    // and begin() holds the record with native code 1.
    std::set<GestureConfig> held{large, small, small};
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held.begin()->nativeCode, 1u);
}

} // namespace
} // namespace korvana
