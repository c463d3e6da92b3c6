/*
 * These tests exercise NativeInput, which turns button, motion, key, media and system actions into
 * events on an input platform while tracking what it holds. Each test records through a
 * RecordingInputPlatform shared through SharedInputPlatform, so the test can still read describe()
 * and move the recorded pointer to act as the user. The expected strings fix the order of events:
 * modifiers wrap the action, momentary presses pin the pointer where they were made, holds drag,
 * and destruction releases what is left, newest first.
 */
#include "actions/platform/NativeInput.h"
#include "actions/platform/RecordingInputPlatform.h"
#include "actions/platform/SharedInputPlatform.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
// Builds a StringArray from a braced list, so expected sequences compare directly with describe().
juce::StringArray lines(std::initializer_list<juce::String> items)
{
    juce::StringArray result;
    for (const auto& item : items)
        result.add(item);
    return result;
}

using Rec = RecordingInputPlatform;

// In the expected events, shift posts key 50, control key 37 and command key 133.
constexpr int shift = ModifierBit::shift;
constexpr int control = ModifierBit::control;
constexpr int command = ModifierBit::command;

class NativeInputTest : public ::testing::Test
{
protected:
    NativeInputTest()
    {
        // The pointer starts at 100.6,200.9, and events report 100,200, so positions are
        // truncated, not rounded.
        platform->setPointerPosition({100.6, 200.9});
        input = std::make_unique<NativeInput>(std::make_unique<SharedInputPlatform>(platform));
    }

    juce::StringArray events() const { return platform->describe(); }

    std::shared_ptr<Rec> platform = std::make_shared<Rec>();
    std::unique_ptr<NativeInput> input;
};

TEST_F(NativeInputTest, ClickWithCommandPressesModifierAroundTheButtonAtTheSamePlace)
{
    // The click number goes up by one for each completed click.
    const auto before = input->getPoster().getClickNumber();
    input->pressButton(0, command, false);
    // The release still lands at 100,200, where the button went down, not at 150,250.
    platform->setPointerPosition({150, 250}); // the user moved meanwhile
    input->releaseButton(0, command);

    EXPECT_EQ(events(), lines({"key 133 down", "button 0 down 100,200", "button 0 up 100,200",
                               "key 133 up"}));
    EXPECT_EQ(input->getPoster().getClickNumber(), before + 1);
    EXPECT_FALSE(input->isButtonHeld(0));
}

TEST_F(NativeInputTest, EachButtonPressesAndReleasesItsOwnButton)
{
    for (const int button : {0, 1, 2})
    {
        platform->clear();
        input->pressButton(button, 0, true);
        input->releaseButton(button, 0);
        const auto b = juce::String(button);
        EXPECT_EQ(events(),
                  lines({"button " + b + " down 100,200", "button " + b + " up 100,200"}));
    }
}

TEST_F(NativeInputTest, InvalidButtonsAreIgnored)
{
    // Buttons outside 0..2 post nothing, not even the shift around them.
    for (const int button : {-1, 3, 99})
    {
        input->pressButton(button, shift, false);
        input->releaseButton(button, shift);
        EXPECT_FALSE(input->isButtonHeld(button));
    }
    EXPECT_TRUE(events().isEmpty());
}

// A second press posts nothing. A momentary press moves the pin to the current pointer (300,310),
// and a hold press clears it to -1,-1.
TEST_F(NativeInputTest, SecondPressWhileHeldPostsNothingButReplacesOrClearsThePin)
{
    input->pressButton(0, 0, false);
    platform->setPointerPosition({300, 310});
    input->pressButton(0, 0, false);
    EXPECT_EQ(input->getPressPosition(0), juce::Point<int>(300, 310));

    input->pressButton(0, 0, true);
    EXPECT_EQ(input->getPressPosition(0), juce::Point<int>(-1, -1));
    EXPECT_EQ(events(), lines({"button 0 down 100,200"}));
}

TEST_F(NativeInputTest, ReleaseWithoutPressPostsNothing)
{
    input->releaseButton(1, control);
    EXPECT_TRUE(events().isEmpty());
}

TEST_F(NativeInputTest, MotionAfterMomentaryPressStaysAtThePin)
{
    input->pressButton(0, 0, false);
    platform->clear();
    // After a momentary press, a move of 15 posts motion at the pin with a zero delta.
    input->movePointer(15, 0);
    EXPECT_EQ(events(), lines({"motion 100,200 delta 0,0"}));
}

TEST_F(NativeInputTest, MotionAfterHoldPressDragsTheHeldButton)
{
    struct Case
    {
        int button;
        juce::String expected;
    };
    // After a hold, the pointer moves by the delta (100 + 15 = 115) and drags the held button.
    const Case cases[] = {{0, "motion 115,200 drag 0 delta 15,0"},
                          {1, "motion 115,200 drag 1 delta 15,0"},
                          {2, "motion 115,200 drag 2 delta 15,0"}};

    for (const auto& c : cases)
    {
        platform->setPointerPosition({100, 200});
        input->pressButton(c.button, 0, true);
        platform->clear();
        input->movePointer(15, 0);
        EXPECT_EQ(events(), lines({c.expected})) << c.button;
        input->releaseButton(c.button, 0);
    }
}

TEST_F(NativeInputTest, FreeMotionTruncatesAndClampsToTheDisplay)
{
    // Two displays side by side: x 0..1919 with height 1080, and x 1920..3199 with height 1024.
    juce::Array<juce::Rectangle<int>> displays;
    displays.add({0, 0, 1920, 1080});
    displays.add({1920, 0, 1280, 1024});
    platform->setDisplayAreas(displays);

    struct Case
    {
        juce::Point<double> from;
        int dx, dy;
        juce::String expected;
    };
    // The delta is reported as given, while the position is clamped. 100.9 + 5 gives 105, not 106.
    // 1900 + 5000 clamps to 3199, the right display's last column. 100 - 500 gives 0. 1000 + 400
    // clamps to 1079. On the second display, 1000 + 60 clamps to 1023.
    const Case cases[] = {
        {{100.9, 100.2}, 5, -3, "motion 105,97 delta 5,-3"},
        {{1900, 500}, 5000, 0, "motion 3199,500 delta 5000,0"}, // nearest display is the right one
        {{100, 100}, -500, -500, "motion 0,0 delta -500,-500"},
        {{1000, 1000}, 0, 400, "motion 1000,1079 delta 0,400"},
        {{2000, 1000}, 0, 60, "motion 2000,1023 delta 0,60"},
    };

    for (const auto& c : cases)
    {
        platform->setPointerPosition(c.from);
        platform->clear();
        input->movePointer(c.dx, c.dy);
        EXPECT_EQ(events(), lines({c.expected})) << c.expected;
    }
}

/** A platform that moves the pointer by deltas, as the window system's own layers
    do, and counts the questions that would cost a round trip. */
class RelativePlatform : public RecordingInputPlatform
{
public:
    // Records each relative move and accepts it by returning true. questions counts the position
    // and display queries made afterwards.
    bool postRelativeMotion(juce::Point<int> delta, int dragButton) override
    {
        relative.add("by " + juce::String(delta.x) + "," + juce::String(delta.y) + " drag " +
                     juce::String(dragButton));
        return true;
    }
    juce::Point<double> getPointerPosition() override
    {
        ++questions;
        return RecordingInputPlatform::getPointerPosition();
    }
    juce::Array<juce::Rectangle<int>> getDisplayAreas() override
    {
        ++questions;
        return RecordingInputPlatform::getDisplayAreas();
    }

    juce::StringArray relative;
    int questions = 0;
};

TEST(NativeInputRelativeMotion, SteeringMovesByTheDeltaWithoutAskingWhereThePointerIs)
{
    // held: -1 none; otherwise a button pressed for a hold (drags) or a momentary
    // click (pins the pointer where it was pressed).
    struct Case
    {
        int held;
        bool hold;
        juce::StringArray relative;
        juce::StringArray absolute;
    };
    // With no button or a hold, motion goes out relatively, with drag -1 or the held button. A
    // momentary click keeps posting absolute motion at the pin, 40,50, with a zero delta.
    const Case cases[] = {
        {-1, false, lines({"by 15,-4 drag -1", "by -3,0 drag -1"}), {}},
        {0, true, lines({"by 15,-4 drag 0", "by -3,0 drag 0"}), {}},
        {1, true, lines({"by 15,-4 drag 1", "by -3,0 drag 1"}), {}},
        {2, true, lines({"by 15,-4 drag 2", "by -3,0 drag 2"}), {}},
        {0, false, {}, lines({"motion 40,50 delta 0,0", "motion 40,50 delta 0,0"})},
    };

    for (const auto& c : cases)
    {
        auto platform = std::make_shared<RelativePlatform>();
        platform->setPointerPosition({40, 50});
        NativeInput input(std::make_unique<SharedInputPlatform>(platform));
        if (c.held >= 0)
            input.pressButton(c.held, 0, c.hold);
        platform->clear();
        const auto questionsBefore = platform->questions;

        input.movePointer(15, -4);
        input.movePointer(-3, 0);

        EXPECT_EQ(platform->relative, c.relative) << c.held;
        EXPECT_EQ(platform->describe(), c.absolute) << c.held;
        // The query count is checked only for the relative cases, where no query is expected.
        if (c.absolute.isEmpty())
        {
            EXPECT_EQ(platform->questions, questionsBefore) << c.held;
        }
    }
}

TEST_F(NativeInputTest, DoubleClickWhileLeftHeldPostsNothing)
{
    // With the left button held, a double click posts nothing at all, not even its shift.
    input->pressButton(0, 0, true);
    platform->clear();
    input->doubleClick(shift);
    EXPECT_TRUE(events().isEmpty());
}

TEST_F(NativeInputTest, DoubleClickAndScrollPressModifiersAroundThem)
{
    input->doubleClick(control);
    // scroll(shift, -96, 48) posts vertical -96 and horizontal 48 inside a shift press.
    input->scroll(shift, -96, 48);
    EXPECT_EQ(events(), lines({"key 37 down", "button 0 down 100,200", "button 0 up 100,200",
                               "button 0 down 100,200", "button 0 up 100,200", "key 37 up",
                               "key 50 down", "scroll v -96 h 48", "key 50 up"}));
}

TEST_F(NativeInputTest, KeysCapsLockAndModifiersOnly)
{
    // Modifiers go down in order, control then command, before the key. After the key comes up,
    // they are released in the same order: 37, then 133.
    input->keyDown(38, control | command);
    input->keyUp(38);
    input->capsLockDown(shift);
    input->capsLockUp();
    // The extra bit beside shift posts no key of its own; only key 50 appears.
    input->modifiersDown(shift | 0x10);
    input->modifiersUp(shift | 0x10);

    EXPECT_EQ(events(), lines({"key 37 down", "key 133 down", "key 38 down", "key 38 up",
                               "key 37 up", "key 133 up", "key 50 down", "key 66 down", "key 66 up",
                               "key 50 up", "key 50 down", "key 50 up"}));
}

TEST_F(NativeInputTest, MediaKeysPostTheirKeyTypes)
{
    // Each media key index posts a system key type. Indexes 9 and -3 post type 16 like index 0,
    // and index 1 posts nothing, as checked below.
    const std::pair<int, int> cases[] = {{0, 16}, {2, 20}, {3, 19}, {4, 7},
                                         {5, 1},  {6, 0},  {9, 16}, {-3, 16}};
    for (const auto& [index, type] : cases)
    {
        platform->clear();
        input->mediaKeyDown(index);
        input->mediaKeyUp(index);
        const auto t = juce::String(type);
        EXPECT_EQ(events(), lines({"systemKey " + t + " down", "systemKey " + t + " up"})) << index;
    }

    platform->clear();
    input->mediaKeyDown(1);
    input->mediaKeyUp(1);
    EXPECT_TRUE(events().isEmpty());
}

TEST_F(NativeInputTest, SystemKeysAndOverviews)
{
    struct Case
    {
        int number;
        juce::StringArray expected;
    };
    // Numbers below 100 post as system keys. 102 posts a single showDesktop for the press and
    // release, while 100, 104, 105 and -1 post nothing.
    const Case cases[] = {
        {2, {"systemKey 2 down", "systemKey 2 up"}},
        {23, {"systemKey 23 down", "systemKey 23 up"}},
        {99, {"systemKey 99 down", "systemKey 99 up"}},
        {102, {"showDesktop"}},
        {100, {}},
        {104, {}},
        {105, {}},
        {-1, {}},
    };

    for (const auto& c : cases)
    {
        platform->clear();
        input->systemKeyDown(c.number);
        input->systemKeyUp(c.number);
        EXPECT_EQ(events(), c.expected) << c.number;
    }
}

TEST_F(NativeInputTest, RunSystemActionGoesThroughTheCommandRunner)
{
    // Index 0 runs a command through the platform; index 7 runs nothing.
    input->runSystemAction(0);
    input->runSystemAction(7);
    EXPECT_EQ(events(), lines({"command loginctl lock-session"}));
}

TEST_F(NativeInputTest, DestructionReleasesButtonsKeysModifiersAndCapsLockNewestFirst)
{
    // Held in order: caps lock, key 38 with control, media 6 (system key 0), button 1 with shift,
    // and command. Destruction releases them newest first, each inner input before its modifiers.
    input->capsLockDown(0);
    input->keyDown(38, control);
    input->mediaKeyDown(6);
    input->pressButton(1, shift, true);
    input->modifiersDown(command);
    input->systemKeyDown(2);
    input->systemKeyUp(2); // released already: not again
    // The pointer moves and the log is cleared, so only the destructor's releases are seen; the
    // held button comes up at the current position, 7,8.
    platform->setPointerPosition({7, 8});
    platform->clear();

    input.reset();

    EXPECT_EQ(events(), lines({"key 133 up", "button 1 up 7,8", "key 50 up", "systemKey 0 up",
                               "key 38 up", "key 37 up", "key 66 up"}));
}

} // namespace
} // namespace korvana
