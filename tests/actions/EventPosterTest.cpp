/*
 * Checks EventPoster against a recording platform: each test drives the poster and compares the
 * recorded lines, such as "key 38 down", with the exact sequence expected. The fixture builds a
 * fresh poster per test over a shared recording. Tests set the platform's physical modifiers,
 * pointer position or command result before posting, to steer what the poster sees. Modifier
 * presses are counted per holder, so a modifier only goes up once its last holder lets go, and
 * destroying the poster releases whatever is still down.
 */
#include "actions/platform/EventPoster.h"
#include "actions/platform/RecordingInputPlatform.h"
#include "actions/platform/SharedInputPlatform.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
// Builds the expected recording from a brace list, so each EXPECT_EQ compares whole sequences,
// order included.
juce::StringArray lines(std::initializer_list<juce::String> items)
{
    juce::StringArray result;
    for (const auto& item : items)
        result.add(item);
    return result;
}

using Rec = RecordingInputPlatform;

constexpr int shift = ModifierBit::shift;
constexpr int control = ModifierBit::control;
constexpr int alt = ModifierBit::alt;
constexpr int command = ModifierBit::command;

// Formats a key event the way the recording describes it: key(38, true) gives "key 38 down".
juce::String key(int code, bool down)
{
    return "key " + juce::String(code) + (down ? " down" : " up");
}

class EventPosterTest : public ::testing::Test
{
protected:
    EventPosterTest()
    {
        // The test keeps its own shared pointer to the recording while the poster owns the
        // wrapper, so the recording can still be read after poster.reset() in the destruction
        // tests.
        poster = std::make_unique<EventPoster>(std::make_unique<SharedInputPlatform>(platform));
    }

    std::shared_ptr<Rec> platform = std::make_shared<Rec>();
    std::unique_ptr<EventPoster> poster;
};

TEST_F(EventPosterTest, KeyWithModifiersPressesThemAroundTheKeyInFixedOrder)
{
    // Modifiers go down shift first, then command, before the key. On release they come up after
    // the key in that same order, not in reverse, and both holder counts drop back to zero.
    poster->postKey(38, true, command | shift);
    poster->postKey(38, false, 0);

    EXPECT_EQ(
        platform->describe(),
        lines({key(Rec::shiftKeyCode, true), key(Rec::superKeyCode, true), key(38, true),
               key(38, false), key(Rec::shiftKeyCode, false), key(Rec::superKeyCode, false)}));
    EXPECT_EQ(poster->getModifierHolders(shift), 0);
    EXPECT_EQ(poster->getModifierHolders(command), 0);
}

TEST_F(EventPosterTest, ModifierKeysPostShiftControlAltCommandAndNothingForEmptySet)
{
    // An empty modifier set posts nothing at all.
    poster->postModifierKeys(0, true);
    EXPECT_TRUE(platform->describe().isEmpty());

    // The bits are passed in any order, yet the recording always shows shift, control, alt,
    // command.
    poster->postModifierKeys(command | alt | control | shift, true);
    poster->postModifierKeys(command | alt | control | shift, false);
    EXPECT_EQ(platform->describe(),
              lines({key(Rec::shiftKeyCode, true), key(Rec::controlKeyCode, true),
                     key(Rec::altKeyCode, true), key(Rec::superKeyCode, true),
                     key(Rec::shiftKeyCode, false), key(Rec::controlKeyCode, false),
                     key(Rec::altKeyCode, false), key(Rec::superKeyCode, false)}));
}

TEST_F(EventPosterTest, ModifierHeldByAnotherBindingStaysDownUntilItsLastHolderLetsGo)
{
    poster->postModifierKeys(control, true); // a modifiers-only binding
    poster->postKey(38, true, control);      // a key that also wants control
    poster->postKey(38, false, 0);
    // After the key is released, control still has one holder, the modifiers-only binding, so its
    // up event must not have been posted yet.
    EXPECT_EQ(poster->getModifierHolders(control), 1);
    EXPECT_FALSE(platform->describe().contains(key(Rec::controlKeyCode, false)));

    poster->postModifierKeys(control, false);
    EXPECT_EQ(platform->describe(), lines({key(Rec::controlKeyCode, true), key(38, true),
                                           key(38, false), key(Rec::controlKeyCode, false)}));
}

TEST_F(EventPosterTest, PhysicallyHeldModifierIsNeitherPressedNorReleased)
{
    // Shift is already physically down, so only control is synthesised around the key and shift
    // never appears in the recording.
    platform->setPhysicalModifiers(shift);
    poster->postKey(38, true, shift | control);
    poster->postKey(38, false, 0);

    EXPECT_EQ(platform->describe(), lines({key(Rec::controlKeyCode, true), key(38, true),
                                           key(38, false), key(Rec::controlKeyCode, false)}));
}

TEST_F(EventPosterTest, ModifierTheUserGrabsMeanwhileIsNotReleasedUnderTheirFinger)
{
    poster->postModifierKeys(alt, true);
    // The user presses alt while the poster holds it, so releasing posts no alt up and the key is
    // not lifted from under the user's finger.
    platform->setPhysicalModifiers(alt);
    poster->postModifierKeys(alt, false);

    EXPECT_EQ(platform->describe(), lines({key(Rec::altKeyCode, true)}));
}

TEST_F(EventPosterTest, ReleasingAModifierNobodyHoldsPostsNothing)
{
    poster->postModifierKeys(shift | command, false);
    EXPECT_TRUE(platform->describe().isEmpty());
    EXPECT_EQ(poster->getModifierHolders(shift), 0);
}

TEST_F(EventPosterTest, FlagsForMergesPhysicalModifiersAndKeepsOnlyKeyboardBits)
{
    // 0x100 and 0x40 are outside the keyboard modifier bits and are dropped from both sides.
    // Physical shift is merged into every result, even for an empty request.
    platform->setPhysicalModifiers(shift | 0x100);
    EXPECT_EQ(poster->flagsFor(command | 0x40), shift | command);
    EXPECT_EQ(poster->flagsFor(0), shift);
}

TEST_F(EventPosterTest, DoubleClickIsFourLeftButtonEventsAtThePointer)
{
    // The fractional pointer position comes out as 40,30 in all four events.
    platform->setPointerPosition({40.7, 30.2});
    poster->postDoubleClick(0);
    EXPECT_EQ(platform->describe(), lines({"button 0 down 40,30", "button 0 up 40,30",
                                           "button 0 down 40,30", "button 0 up 40,30"}));
}

TEST_F(EventPosterTest, SystemActionsRunLogindCommandsAsArgumentLists)
{
    struct Case
    {
        int index;
        juce::StringArray expected;
    };
    // Index 2 is left out here because its command carries a third argument that is not a fixed
    // string; it is checked below through commandForSystemAction. The platform's command result,
    // 3, is what runSystemAction must return.
    const Case cases[] = {
        {0, {"loginctl", "lock-session"}},
        {1, {"systemctl", "suspend"}},
        {3, {"systemctl", "reboot"}},
        {4, {"systemctl", "poweroff"}},
    };

    for (const auto& c : cases)
    {
        // Cleared each round so that the single recorded event belongs to this case.
        platform->clear();
        platform->setCommandResult(3);
        EXPECT_EQ(poster->runSystemAction(c.index), 3) << c.index;
        const auto events = platform->getEvents();
        ASSERT_EQ(events.size(), 1u) << c.index;
        EXPECT_EQ(events[0].arguments, c.expected) << c.index;
    }

    const auto logout = EventPoster::commandForSystemAction(2);
    ASSERT_EQ(logout.size(), 3);
    EXPECT_EQ(logout[0], "loginctl");
    EXPECT_EQ(logout[1], "terminate-session");
    EXPECT_TRUE(logout[2].isNotEmpty());
    EXPECT_TRUE(
        logout[2].containsOnly("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-"));
}

TEST_F(EventPosterTest, UnknownSystemActionDoesNothing)
{
    // Negative indices and those past 4 run nothing and return 0.
    for (const auto index : {-1, 5, 7, 1000})
    {
        EXPECT_EQ(poster->runSystemAction(index), 0);
        EXPECT_TRUE(EventPoster::commandForSystemAction(index).isEmpty());
    }
    EXPECT_TRUE(platform->describe().isEmpty());
}

TEST_F(EventPosterTest, DestructionReleasesEverythingHeldInReverseOrder)
{
    platform->setPointerPosition({5, 6});
    poster->postKey(Rec::capsLockKeyCode, true, 0);
    poster->postModifierKeys(alt, true);
    poster->postKey(38, true, control);
    poster->postModifierKeys(shift, true);
    // The press asks for shift, which the modifiers-only binding above already holds; destruction
    // still shows a single shift up.
    poster->postMouse(EventPoster::leftMouseDown, 5, 6, 0, 0, 0, shift);
    poster->postKey(39, true, 0);
    poster->postKey(39, false, 0); // already released: not released again
    // Clearing leaves only what the destructor posts.
    platform->clear();

    // Release runs newest first: the button, shift, key 38 and then its control, alt, and caps
    // lock last, each once.
    poster.reset();

    EXPECT_EQ(platform->describe(),
              lines({"button 0 up 5,6", key(Rec::shiftKeyCode, false), key(38, false),
                     key(Rec::controlKeyCode, false), key(Rec::altKeyCode, false),
                     key(Rec::capsLockKeyCode, false)}));
}

TEST_F(EventPosterTest, DestructionLeavesPhysicallyHeldModifiersAlone)
{
    poster->postModifierKeys(shift | control, true);
    // Shift becomes physically held after the poster pressed it, so destruction releases only
    // control.
    platform->setPhysicalModifiers(shift);
    platform->clear();

    poster.reset();
    EXPECT_EQ(platform->describe(), lines({key(Rec::controlKeyCode, false)}));
}

} // namespace
} // namespace korvana
