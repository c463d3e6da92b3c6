/*
 * Drives an action executor through SystemEventsTestBase and checks the text records its fake
 * platform keeps of every posted key, button, motion, scroll, system key and command, in posting
 * order. Each test binds gesture codes to actions and feeds values through event, where 0.0 is a
 * release and any other value an activation. takeEvents then reads the records and empties them.
 * The fixture's shared state also holds modifier holders, one-shot flags, volume repeat times, the
 * clock `now` and opened files, so the order of events within a test decides the outcome. The last
 * groups check launching through a fake opener, following the current document and dropping
 * undelivered messages.
 */
#include "SystemEventsTestFixture.h"

#include "actions/platform/EventPoster.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace korvana::test
{
namespace
{

// Copies the literals in order into a StringArray so expected event lists can be written inline;
// an empty list gives an empty array, which is what "nothing posted" compares equal to.
juce::StringArray list(std::initializer_list<const char*> items)
{
    juce::StringArray result;
    for (const auto* item : items)
        result.add(item);
    return result;
}

//==============================================================================
// Press/release pairs: each binding activated three times and released once posts
// its press once and its release once.
struct PairCase
{
    // Used as the test-name suffix by the instantiation below, so it must be unique and usable in
    // a gtest name.
    const char* name;
    GestureCode code;
    ActionKind action;
    int modifiers;
    int keyCode;
    std::uint32_t nativeCode;
    // Records expected after the three activations and after the release; an empty array means the
    // binding posts nothing at that point.
    juce::StringArray onActivation;
    juce::StringArray onRelease;
};

// Prints only the name, so gtest shows which case failed instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& os, const PairCase& c)
{
    return os << c.name;
}

class SystemEventsPairTest : public SystemEventsTestBase,
                             public ::testing::WithParamInterface<PairCase>
{
};

TEST_P(SystemEventsPairTest, RepeatedActivationsPressOnceAndReleaseOnce)
{
    const auto& c = GetParam();
    bind(c.code, c.action, c.modifiers, c.keyCode, c.nativeCode);

    // An activation while the binding is already active repeats nothing, so three activations must
    // post the press only once.
    for (int i = 0; i < 3; ++i)
        event(c.code, 10.0f);
    EXPECT_EQ(takeEvents(), c.onActivation);

    event(c.code, 0.0f);
    EXPECT_EQ(takeEvents(), c.onRelease);

    // Released means released: a second round posts the pair again.
    event(c.code, 10.0f);
    event(c.code, 0.0f);
    // The second round is read in one batch, so the expectation is the activation records followed
    // by the release records.
    auto again = c.onActivation;
    again.addArray(c.onRelease);
    EXPECT_EQ(takeEvents(), again);
}

// Modifier bits as the fake platform records them here: 1 shift (key 50), 2 control (key 37), 4
// alt (key 64), 8 command (key 133). Modifiers go down before the key. On release the key goes
// first and the modifiers follow in their pressing order, not reversed. Empty lists post nothing
// at all: mediaStop, an unmapped systemKey, modifiersOnly with only bit 16, none, legacyShift and
// a kind number outside the enum. showDesktop and the system commands post on activation only.
const PairCase pairCases[] = {
    {"key", 0x1711, ActionKind::keyPress, 0, 65, 38, list({"key 38 down"}), list({"key 38 up"})},
    {"keyWithControlAndCommand", 0x1711, ActionKind::keyPress, 2 | 8, 65, 38,
     list({"key 37 down", "key 133 down", "key 38 down"}),
     list({"key 38 up", "key 37 up", "key 133 up"})},
    {"capsLock", 0x1711, ActionKind::capsLock, 0, -1, 0, list({"key 66 down"}),
     list({"key 66 up"})},
    {"capsLockWithShift", 0x1711, ActionKind::capsLock, 1, -1, 0,
     list({"key 50 down", "key 66 down"}), list({"key 66 up", "key 50 up"})},
    {"leftClickMomentary", 0x1711, ActionKind::leftClick, 0, -1, 0, list({"button 0 down 100,100"}),
     list({"button 0 up 100,100"})},
    {"rightClickOnHold", 0x10421, ActionKind::rightClick, 0, -1, 0, list({"button 1 down 100,100"}),
     list({"button 1 up 100,100"})},
    {"centerClickWithAlt", 0x1711, ActionKind::centerClick, 4, -1, 0,
     list({"key 64 down", "button 2 down 100,100"}), list({"button 2 up 100,100", "key 64 up"})},
    {"mediaPlay", 0x1711, ActionKind::mediaPlay, 0, -1, 0, list({"systemKey 16 down"}),
     list({"systemKey 16 up"})},
    {"mediaStop", 0x1711, ActionKind::mediaStop, 0, -1, 0, {}, {}},
    {"mediaRewind", 0x1711, ActionKind::mediaRewind, 0, -1, 0, list({"systemKey 20 down"}),
     list({"systemKey 20 up"})},
    {"mediaFastForward", 0x1711, ActionKind::mediaFastForward, 0, -1, 0,
     list({"systemKey 19 down"}), list({"systemKey 19 up"})},
    {"volumeMute", 0x1711, ActionKind::volumeMute, 0, -1, 0, list({"systemKey 7 down"}),
     list({"systemKey 7 up"})},
    {"brightnessUp", 0x1711, ActionKind::systemKey, 0, 2, 0, list({"systemKey 2 down"}),
     list({"systemKey 2 up"})},
    {"showDesktop", 0x1711, ActionKind::systemKey, 0, 102, 0, list({"showDesktop"}), {}},
    {"missionControlHasNoEquivalent", 0x1711, ActionKind::systemKey, 0, 104, 0, {}, {}},
    {"modifiersOnlyShiftCommand", 0x10421, ActionKind::modifiersOnly, 1 | 8, -1, 0,
     list({"key 50 down", "key 133 down"}), list({"key 50 up", "key 133 up"})},
    {"modifiersOnlyWithoutKeyboardBits", 0x10421, ActionKind::modifiersOnly, 16, -1, 0, {}, {}},
    {"none", 0x1711, ActionKind::none, 1, 65, 38, {}, {}},
    {"legacyShift", 0x1711, ActionKind::legacyShift, 0, -1, 0, {}, {}},
    {"unknownNumberFromAFile", 0x1711, static_cast<ActionKind>(99), 0, 65, 38, {}, {}},
    {"systemLock",
     0x10421,
     ActionKind::systemLock,
     0,
     -1,
     0,
     list({"command loginctl lock-session"}),
     {}},
    {"systemSleep",
     0x10421,
     ActionKind::systemSleep,
     0,
     -1,
     0,
     list({"command systemctl suspend"}),
     {}},
    {"systemRestart",
     0x10421,
     ActionKind::systemRestart,
     0,
     -1,
     0,
     list({"command systemctl reboot"}),
     {}},
    {"systemHalt",
     0x10421,
     ActionKind::systemHalt,
     0,
     -1,
     0,
     list({"command systemctl poweroff"}),
     {}},
};

// The lambda gives each instance its case name, so a renamed case changes the reported test name.
INSTANTIATE_TEST_SUITE_P(Actions, SystemEventsPairTest, ::testing::ValuesIn(pairCases),
                         [](const ::testing::TestParamInfo<PairCase>& testCase)
                         { return std::string(testCase.param.name); });

//==============================================================================
class SystemEventsTest : public SystemEventsTestBase
{
};

TEST_F(SystemEventsTest, LogoutRunsTheSessionTerminationOnce)
{
    bind(triggerClosed, ActionKind::systemLogout);
    event(triggerClosed, 10.0f);
    event(triggerClosed, 10.0f);
    // Two activations without a release post the command once. The expected text is built from
    // EventPoster's own command list joined with spaces, so the test follows whatever that list
    // holds.
    EXPECT_EQ(
        takeEvents(),
        juce::StringArray("command " + EventPoster::commandForSystemAction(2).joinIntoString(" ")));
}

TEST_F(SystemEventsTest, DoubleClickPostsOnEveryActivationAndNothingOnRelease)
{
    // Modifier 2 puts control around both clicks. Unlike a key press, every activation posts the
    // whole sequence again, so the second activation also yields six records.
    bind(swipeUp, ActionKind::doubleClick, 2);
    event(swipeUp, 10.0f);
    EXPECT_EQ(takeEvents(), list({"key 37 down", "button 0 down 100,100", "button 0 up 100,100",
                                  "button 0 down 100,100", "button 0 up 100,100", "key 37 up"}));
    event(swipeUp, 10.0f);
    EXPECT_EQ(takeEvents().size(), 6);
    event(swipeUp, 0.0f);
    // The release of a double click posts nothing, since the buttons were already let go within
    // the activation.
    EXPECT_TRUE(takeEvents().isEmpty());
}

TEST_F(SystemEventsTest, UnboundCodeDoesNothing)
{
    event(0x1751, 10.0f); // no such binding
    event(0x1751, 0.0f);
    EXPECT_TRUE(takeEvents().isEmpty());
}

TEST_F(SystemEventsTest, ReleaseIsPostedEvenWithoutAnActivation)
{
    bind(swipeUp, ActionKind::keyPress, 0, 65, 38);
    // A release is posted even though no press came before it, so a key can always be let go.
    event(swipeUp, 0.0f);
    EXPECT_EQ(takeEvents(), list({"key 38 up"}));
}

TEST_F(SystemEventsTest, NegativeAndNotANumberValuesAreActivations)
{
    bind(swipeUp, ActionKind::keyPress, 0, 65, 38);
    // Only exactly 0.0 releases: -2 activates, and NaN activates because it never compares equal
    // to zero.
    event(swipeUp, -2.0f);
    event(swipeUp, 0.0f);
    event(swipeUp, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(takeEvents(), list({"key 38 down", "key 38 up", "key 38 down"}));
}

//==============================================================================
// Pointer and scroll motion.
TEST_F(SystemEventsTest, FractionsAreCarriedToTheNextEvent)
{
    // Motion adds up fractional pixels. 0.4 + 0.4 = 0.8 posts nothing; the third value makes 1.2,
    // so one pixel moves and 0.2 is carried.
    bind(moveUp, ActionKind::mouseMoveRight);
    event(moveUp, 0.4f);
    event(moveUp, 0.4f);
    EXPECT_TRUE(takeEvents().isEmpty());
    event(moveUp, 0.4f);
    EXPECT_EQ(takeEvents(), list({"motion 101,100 delta 1,0"}));
    // 0.2 is left over: two more events of 0.4 reach one pixel again.
    event(moveUp, 0.4f);
    EXPECT_TRUE(takeEvents().isEmpty());
    event(moveUp, 0.4f);
    EXPECT_EQ(takeEvents(), list({"motion 102,100 delta 1,0"}));
}

// One direction action and the single motion record it must produce from the fixed start point.
struct MoveCase
{
    ActionKind action;
    const char* expected;
};

TEST_F(SystemEventsTest, TheSignOfAMoveIsIgnored)
{
    // Both -3 and 3 move three pixels in the action's own direction. Rebinding moveUp replaces the
    // previous action, and the pointer is reset to 100,100 each time, so every expectation starts
    // from there.
    const MoveCase cases[] = {
        {ActionKind::mouseMoveLeft, "motion 97,100 delta -3,0"},
        {ActionKind::mouseMoveRight, "motion 103,100 delta 3,0"},
        {ActionKind::mouseMoveUp, "motion 100,97 delta 0,-3"},
        {ActionKind::mouseMoveDown, "motion 100,103 delta 0,3"},
    };

    for (const auto& c : cases)
    {
        for (const float value : {-3.0f, 3.0f})
        {
            SCOPED_TRACE(juce::String(static_cast<int>(c.action)) + " " + juce::String(value));
            bind(moveUp, c.action);
            platform.setPointerPosition({100.0, 100.0});
            event(moveUp, value);
            EXPECT_EQ(takeEvents(), list({c.expected}));
        }
    }
}

TEST_F(SystemEventsTest, MotionIsPostedOncePerEventWhateverTheNumberOfValues)
{
    bind(moveUp, ActionKind::mouseMoveUp);
    bind(moveUp + 0x10, ActionKind::mouseMoveLeft); // move down, bound to left
    // Between beginGesture and endGesture nothing is posted. endGesture then posts one motion from
    // the per-direction sums. Up 2.5 + 2.5 = 5 gives y 95, and left 1.5 gives one whole pixel, so
    // x becomes -1 with 0.5 left over.
    executor->beginGesture();
    executor->processGesture(moveUp, 2.5f);
    executor->processGesture(moveUp + 0x10, 1.5f);
    executor->processGesture(moveUp, 2.5f);
    EXPECT_TRUE(takeEvents().isEmpty());
    executor->endGesture();
    EXPECT_EQ(takeEvents(), list({"motion 99,95 delta -1,-5"}));
}

TEST_F(SystemEventsTest, ValuesThatAreNotFiniteMoveNothingAndDoNotSpoilLaterMotion)
{
    bind(moveUp, ActionKind::mouseMoveDown);
    bind(swipeUp, ActionKind::scrollDown);
    // NaN, infinity and -1e30 post nothing for either motion or scroll. The later 2.0 then gives
    // exactly 2 in each, which shows none of the rejected values entered the carried fractions.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), -1.0e30f})
    {
        event(moveUp, bad);
        event(swipeUp, bad);
    }
    EXPECT_TRUE(takeEvents().isEmpty());

    event(moveUp, 2.0f);
    event(swipeUp, 2.0f);
    EXPECT_EQ(takeEvents(), list({"motion 100,102 delta 0,2", "scroll v 2 h 0"}));
}

TEST_F(SystemEventsTest, ScrollCarriesFractionsAndItsModifiersWhileActive)
{
    // Scroll carries fractions like motion. 0.6 posts nothing, and 1.2 posts one unit, negative on
    // the vertical axis for scrollUp. Control (bit 2) is pressed and released around that one
    // scroll only.
    bind(swipeUp, ActionKind::scrollUp, 2);
    bind(swipeDown, ActionKind::scrollRight);
    event(swipeUp, 0.6f);
    EXPECT_TRUE(takeEvents().isEmpty());
    event(swipeUp, 0.6f);
    EXPECT_EQ(takeEvents(), list({"key 37 down", "scroll v -1 h 0", "key 37 up"}));

    // After the control scroll's release its modifier no longer applies.
    event(swipeUp, 0.0f);
    event(swipeDown, 2.0f);
    EXPECT_EQ(takeEvents(), list({"scroll v 0 h 2"}));
}

//==============================================================================
// Modifiers held by modifiersOnly bindings.
TEST_F(SystemEventsTest, ModifiersOnlyCommandHeldAroundAClick)
{
    // modifiersOnly 8 presses command on activation and keeps it down until its own release.
    // getModifierHolders counts how many active bindings hold a bit. The key goes down at the
    // first holder and up when the last one lets go.
    bind(triggerClosed, ActionKind::modifiersOnly, 8);
    bind(swipeUp, ActionKind::leftClick);

    event(triggerClosed, 10.0f);
    EXPECT_EQ(takeEvents(), list({"key 133 down"}));

    event(swipeUp, 10.0f);
    // The click holds command too; the key is already down, so nothing more is pressed.
    EXPECT_EQ(input->getPoster().getModifierHolders(8), 2);
    event(swipeUp, 0.0f);
    EXPECT_EQ(takeEvents(), list({"button 0 down 100,100", "button 0 up 100,100"}));
    // The modifiersOnly binding's own command stays down until its release.
    EXPECT_EQ(input->getPoster().getModifierHolders(8), 1);

    event(triggerClosed, 0.0f);
    EXPECT_EQ(takeEvents(), list({"key 133 up"}));
    EXPECT_EQ(input->getPoster().getModifierHolders(8), 0);
}

TEST_F(SystemEventsTest, AClickLetsGoOfTheModifiersItPressedWhenTheHeldOnesChanged)
{
    // Here the modifiersOnly binding lets go first. Control stays down because the click still
    // holds it, and the click's release then posts the button up and control up together.
    bind(triggerClosed, ActionKind::modifiersOnly, 2);
    bind(swipeUp, ActionKind::leftClick);

    event(triggerClosed, 10.0f);
    event(swipeUp, 10.0f);      // control held by the binding and by the click
    event(triggerClosed, 0.0f); // the click still holds control
    EXPECT_EQ(takeEvents(), list({"key 37 down", "button 0 down 100,100"}));

    event(swipeUp, 0.0f);
    EXPECT_EQ(takeEvents(), list({"button 0 up 100,100", "key 37 up"}));
    EXPECT_EQ(input->getPoster().getModifierHolders(2), 0);
}

TEST_F(SystemEventsTest, HeldModifiersAreAddedToKeysAndScrolls)
{
    // Shift is already held by the modifiersOnly binding, so the key press only adds a holder and
    // posts no second key 50 down. The scroll's control is pressed around the scroll while shift
    // stays at one holder.
    bind(triggerClosed, ActionKind::modifiersOnly, 1);
    bind(swipeUp, ActionKind::keyPress, 0, 65, 38);
    bind(swipeDown, ActionKind::scrollDown, 2);

    event(triggerClosed, 10.0f);
    event(swipeUp, 10.0f);
    EXPECT_EQ(input->getPoster().getModifierHolders(1), 2);
    event(swipeUp, 0.0f);
    EXPECT_EQ(input->getPoster().getModifierHolders(1), 1);

    event(swipeDown, 3.0f);
    EXPECT_EQ(takeEvents(), list({"key 50 down", "key 38 down", "key 38 up", "key 37 down",
                                  "scroll v 3 h 0", "key 37 up"}));
    EXPECT_EQ(input->getPoster().getModifierHolders(1), 1);
}

//==============================================================================
// One-shot actions.
TEST_F(SystemEventsTest, OneShotFiresOncePerActivation)
{
    bind(triggerClosed, ActionKind::systemSleep);
    // Five activations without a release post the sleep command once; only a release arms it for
    // the next activation.
    for (int i = 0; i < 5; ++i)
        event(triggerClosed, 10.0f);
    EXPECT_EQ(takeEvents(), list({"command systemctl suspend"}));

    event(triggerClosed, 0.0f);
    event(triggerClosed, 10.0f);
    EXPECT_EQ(takeEvents(), list({"command systemctl suspend"}));
}

TEST_F(SystemEventsTest, OneShotArmingIsSharedPerActionKind)
{
    // One-shot flags are per action kind, not per binding, so these two launchFile bindings share
    // one flag and systemLock has its own.
    bind(swipeUp, ActionKind::launchFile, 0, -1, 0, "/home/user/first file.txt");
    bind(swipeDown, ActionKind::launchFile, 0, -1, 0, "/home/user/second.txt");
    bind(triggerClosed, ActionKind::systemLock);

    event(swipeUp, 10.0f);
    event(swipeDown, 10.0f); // the first is still active: no second launch
    EXPECT_EQ(host.getOpened(), juce::StringArray("/home/user/first file.txt"));

    // Another kind has its own flag.
    event(triggerClosed, 10.0f);
    EXPECT_EQ(takeEvents(), list({"command loginctl lock-session"}));

    // Any release of the kind re-arms it.
    event(swipeUp, 0.0f);
    // swipeDown itself was never released, yet this activation launches, because swipeUp's release
    // re-armed the kind.
    event(swipeDown, 10.0f);
    EXPECT_EQ(host.getOpened(), list({"/home/user/first file.txt", "/home/user/second.txt"}));
}

//==============================================================================
// Disabling actions.
TEST_F(SystemEventsTest, DisabledActionsLeaveOnlySwitchModeAndSleepWake)
{
    // While disabled, the key posts nothing and the reposition binding neither posts nor reaches a
    // hand. switchMode still toggles the left hand, and sleepWake re-enables actions and notifies
    // the host's command list exactly once.
    bind(swipeUp, ActionKind::keyPress, 0, 65, 38);
    bind(0x10A01, ActionKind::switchMode); // trigger-mode multi-taps, left hand
    bind(triggerClosed, ActionKind::sleepWake);
    bind(moveUp, ActionKind::reposition);

    executor->toggleActionsDisabled();
    ASSERT_TRUE(executor->areActionsDisabled());

    event(swipeUp, 10.0f);
    event(swipeUp, 0.0f);
    event(moveUp, 10.0f);
    EXPECT_TRUE(takeEvents().isEmpty());

    event(0x10A01, 10.0f);
    event(0x10A01, 0.0f);
    EXPECT_EQ(hands.getCalls(), list({"toggle 1"}));

    event(triggerClosed, 10.0f);
    EXPECT_FALSE(executor->areActionsDisabled());
    EXPECT_EQ(host.commandListChanges.load(), 1);

    event(swipeUp, 10.0f);
    EXPECT_EQ(takeEvents(), list({"key 38 down"}));
}

TEST_F(SystemEventsTest, AKeyHeldWhenActionsAreDisabledStaysDownUntilReleasedAfterwards)
{
    bind(swipeUp, ActionKind::keyPress, 0, 65, 38);
    event(swipeUp, 10.0f);
    executor->toggleActionsDisabled();
    // The release while disabled posts nothing, so key 38 stays down. After re-enabling, an
    // activation finds the key still held and adds nothing; the next release lets it go.
    event(swipeUp, 0.0f);
    EXPECT_EQ(takeEvents(), list({"key 38 down"}));

    executor->toggleActionsDisabled();
    event(swipeUp, 10.0f); // still held: nothing new
    event(swipeUp, 0.0f);
    EXPECT_EQ(takeEvents(), list({"key 38 up"}));
}

TEST_F(SystemEventsTest, SleepWakeTogglesOncePerActivation)
{
    bind(triggerClosed, ActionKind::sleepWake);
    // sleepWake is one-shot too. Four activations disable once, and after a release another four
    // enable once, each toggle counted in commandListChanges.
    for (int i = 0; i < 4; ++i)
        event(triggerClosed, 10.0f);
    EXPECT_TRUE(executor->areActionsDisabled());
    EXPECT_EQ(host.commandListChanges.load(), 1);

    event(triggerClosed, 0.0f);
    for (int i = 0; i < 4; ++i)
        event(triggerClosed, 10.0f);
    EXPECT_FALSE(executor->areActionsDisabled());
    EXPECT_EQ(host.commandListChanges.load(), 2);
}

TEST_F(SystemEventsTest, SwitchModeAndRepositionReachTheHandOfTheCode)
{
    bind(0x30A02, ActionKind::switchMode); // steering-mode multi-taps, right hand
    bind(moveUp, ActionKind::reposition);

    event(0x30A02, 10.0f);
    event(0x30A02, 0.0f);
    event(moveUp, 5.0f);
    event(moveUp, 0.0f);
    // The right-hand switchMode code toggles hand 2. reposition reports on for its activation and
    // off for its release.
    EXPECT_EQ(hands.getCalls(), list({"toggle 2", "reposition 1 on", "reposition 1 off"}));
}

TEST_F(SystemEventsTest, EveryEventAsksForTheClickForOptionsHint)
{
    // Each event asks the host once for the hint, even the one posted while actions are disabled,
    // giving three.
    event(swipeUp, 10.0f);
    event(swipeUp, 0.0f);
    executor->toggleActionsDisabled();
    event(swipeUp, 10.0f);
    EXPECT_EQ(host.clickHints.load(), 3);
}

//==============================================================================
// Volume repeat.
struct VolumeCase
{
    const char* name;
    GestureCode code;
    // The whole document configuration applied for the case; each case changes at most one speed
    // from the defaults.
    DocumentConfig settings;
    int interval;
};

TEST_F(SystemEventsTest, VolumeRepeatIntervalFollowsTheSpeedSettings)
{
    // The expected intervals fit 340 − 3 × speed ms: 80 gives 100, 0 gives 340, 90 gives 70, 20
    // gives 280. 190 is that formula at 50. The flat incline gets 190 even with roll speed 0, and
    // so does left move up, which ignores the right hand's speed. Speeds past 100, swipes and
    // thumb lifts get the 40 ms minimum.
    const DocumentConfig defaults;
    const VolumeCase cases[] = {
        {"right move up, Y speed 80", 0x312, defaults.withRightYaxisSpeed(80), 100},
        {"left move left, X speed 0", 0x331, defaults.withLeftXaxisSpeed(0), 340},
        {"right move forward, Z speed 70", 0x352, defaults.withRightZaxisSpeed(70), 130},
        {"left move up ignores the right speed", 0x311, defaults.withRightYaxisSpeed(100), 190},
        {"left trigger incline outward, roll 90", 0x10521,
         defaults.withLeftTriggerInclineRollSpeed(90), 70},
        {"right trigger incline upward, pitch 20", 0x10532,
         defaults.withRightTriggerInclinePitchSpeed(20), 280},
        {"left steering incline inward, roll 60", 0x30541,
         defaults.withLeftSteeringInclineRollSpeed(60), 160},
        {"right steering incline downward, pitch 30", 0x30552,
         defaults.withRightSteeringInclinePitchSpeed(30), 250},
        {"steering incline flat", 0x30511, defaults.withLeftSteeringInclineRollSpeed(0), 190},
        {"speed above 100 waits the minimum", 0x312, defaults.withRightYaxisSpeed(250), 40},
        {"swipe", 0x1712, defaults.withRightYaxisSpeed(0), 40},
        {"thumb lift", 0xB01, defaults, 40},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        document.setDocumentConfig(c.settings, false);
        bind(c.code, ActionKind::volumeLouder);

        // Advancing 100000 ms keeps the previous case's repeat time from suppressing this case's
        // first press.
        now += 100000;
        event(c.code, 10.0f);
        now += c.interval;
        // A repeat needs strictly more than the interval: at exactly the interval nothing is
        // posted, and one millisecond later the second down is.
        event(c.code, 10.0f); // not later than the interval: nothing
        now += 1;
        event(c.code, 10.0f);
        EXPECT_EQ(takeEvents(), list({"systemKey 0 down", "systemKey 0 down"}));

        event(c.code, 0.0f);
        EXPECT_EQ(takeEvents(), list({"systemKey 0 up"}));
    }
}

TEST_F(SystemEventsTest, VolumeRepeatTimeIsSharedByBothVolumeActionsAndHands)
{
    // Louder and quieter on codes of the two hands share one last-repeat time. Quieter at 20 ms
    // falls inside the 40 ms swipe interval started by louder, and only at 41 ms is it posted.
    bind(0x1711, ActionKind::volumeLouder);
    bind(0x1712, ActionKind::volumeQuieter);
    event(0x1711, 10.0f);
    now += 20;
    event(0x1712, 10.0f);
    now += 21;
    event(0x1712, 10.0f);
    EXPECT_EQ(takeEvents(), list({"systemKey 0 down", "systemKey 1 down"}));
}

//==============================================================================
// Bindings edited while held, and release of everything on destruction.
TEST_F(SystemEventsTest, ABindingEditedWhileHeldIsReleasedWithItsGesture)
{
    // The binding is replaced while held. The release posts the new key's up, then releases the
    // key and control the original press put down, so nothing remains for destruction to release.
    bind(swipeUp, ActionKind::keyPress, 2, 65, 38);
    event(swipeUp, 10.0f);
    bind(swipeUp, ActionKind::keyPress, 0, 66, 39);
    event(swipeUp, 0.0f);
    EXPECT_EQ(takeEvents(),
              list({"key 37 down", "key 38 down", "key 39 up", "key 38 up", "key 37 up"}));

    // Nothing is left to release at the end.
    executor.reset();
    EXPECT_TRUE(takeEvents().isEmpty());
}

TEST_F(SystemEventsTest, DestructionReleasesEverythingInReverseOrderOfPressing)
{
    bind(swipeUp, ActionKind::keyPress, 2, 65, 38);    // control + key 38
    bind(fingerTap, ActionKind::leftClick, 1);         // shift + left button
    bind(thumbLift, ActionKind::capsLock);             // caps lock
    bind(triggerClosed, ActionKind::modifiersOnly, 4); // alt
    bind(triggerOpen, ActionKind::volumeLouder);       // volume up, repeating
    bind(swipeDown, ActionKind::mediaPlay);            // play
    bind(0x1731, ActionKind::rightClick, 8);           // released before the end

    // Pressing order is control, key 38, shift, button 0, caps lock, alt, volume up, play.
    // Destruction must release in exactly the reverse. The right click with command was already
    // released and adds nothing, and platform.clear drops the press records so only the releases
    // are compared.
    for (const auto code : {swipeUp, fingerTap, thumbLift, triggerClosed, triggerOpen, swipeDown,
                            GestureCode(0x1731)})
        event(code, 10.0f);
    event(0x1731, 0.0f);
    platform.clear();

    executor.reset();
    EXPECT_EQ(takeEvents(), list({"systemKey 16 up", "systemKey 0 up", "key 64 up", "key 66 up",
                                  "button 0 up 100,100", "key 50 up", "key 38 up", "key 37 up"}));
}

TEST_F(SystemEventsTest, DestructionWhileDisabledStillReleases)
{
    bind(swipeUp, ActionKind::keyPress, 0, 65, 38);
    event(swipeUp, 10.0f);
    // Disabling actions does not stop the destructor from releasing a key that is still down.
    executor->toggleActionsDisabled();
    platform.clear();
    executor.reset();
    EXPECT_EQ(takeEvents(), list({"key 38 up"}));
}

TEST_F(SystemEventsTest, APhysicallyHeldModifierIsNotReleasedOnDestruction)
{
    // Bits 1 and 2 are requested, but bit 1 is reported as physically held. So only control (key
    // 37) is pressed, and only it is released at destruction; the physical shift is left alone.
    bind(triggerClosed, ActionKind::modifiersOnly, 1 | 2);
    platform.setPhysicalModifiers(1);
    event(triggerClosed, 10.0f);
    EXPECT_EQ(takeEvents(), list({"key 37 down"}));
    executor.reset();
    EXPECT_EQ(takeEvents(), list({"key 37 up"}));
}

TEST_F(SystemEventsTest, WindowsAreLiftedThroughThePlatformLayer)
{
    // The request goes to the platform layer, recorded as topmost, even with a null window.
    executor->makeWindowTopmost(nullptr);
    EXPECT_EQ(takeEvents(), list({"topmost"}));
}

//==============================================================================
// Launching a file through the application's default: the desktop opener started
// from an argument list. A fake opener on PATH writes down what it received.
class SystemEventsPlainHost : public SystemEventsHost
{
public:
    // Host that ignores both notifications, used by the executor the launch test builds for
    // itself.
    void applicationCommandListChanged() override {}
    void showClickForOptionsOnce() override {}
};

TEST_F(SystemEventsTest, ALaunchedPathReachesTheOpenerAsOneArgument)
{
    // The fake opener writes the argument count, then the first argument, into a temporary file
    // and renames it. The received file therefore appears only when complete, so the wait loop can
    // stop on its existence.
    const auto dir = juce::File::getSpecialLocation(juce::File::tempDirectory)
                         .getNonexistentChildFile("korvana-opener", {}, false);
    ASSERT_TRUE(dir.createDirectory());
    const auto received = dir.getChildFile("received");
    const auto opener = dir.getChildFile("xdg-open");
    ASSERT_TRUE(opener.replaceWithText("#!/bin/sh\n"
                                       "out='" +
                                           received.getFullPathName() +
                                           "'\n"
                                           "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
                                           "printf '%s' \"$1\" >> \"$out.tmp\"\n"
                                           "mv \"$out.tmp\" \"$out\"\n",
                                       false, false, "\n"));
    ASSERT_TRUE(opener.setExecutePermission(true));

    const auto oldPath = juce::SystemStats::getEnvironmentVariable("PATH", {});
    // Putting the temporary directory first on PATH makes the opener lookup find the fake before
    // any other; PATH is restored as soon as the wait ends.
    setenv("PATH", (dir.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

    SystemEventsPlainHost plainHost;
    createExecutor(nullptr, &plainHost);
    // The path holds spaces, a semicolon, command substitutions and quotes. Receiving "1\n" + path
    // shows it arrived as one unchanged argument. No pwned file in either directory shows that
    // none of it was run by a shell.
    const juce::String path = "/tmp/a b; touch pwned $(touch pwned) `touch pwned` \"q\" 'q'.txt";
    bind(swipeUp, ActionKind::launchFile, 0, -1, 0, path);
    event(swipeUp, 10.0f);

    // Waits at most 500 × 10 ms = 5 s, since the opener runs as a separate process.
    for (int i = 0; i < 500 && !received.existsAsFile(); ++i)
        juce::Thread::sleep(10);
    setenv("PATH", oldPath.toRawUTF8(), 1);

    EXPECT_EQ(received.loadFileAsString(), "1\n" + path);
    EXPECT_FALSE(dir.getChildFile("pwned").exists());
    EXPECT_FALSE(juce::File::getCurrentWorkingDirectory().getChildFile("pwned").exists());
    executor.reset();
    dir.deleteRecursively();
}

//==============================================================================
// The executor follows the document the application makes current.
TEST_F(SystemEventsTest, ReadsTheBindingFromTheCurrentDocument)
{
    bind(swipeUp, ActionKind::keyPress, 0, 65, 38);
    KorvanaDocument replacement("other");
    replacement.setGestureConfig(GestureConfig(swipeUp, ActionKind::keyPress, {}, 66, 39, {}, {}),
                                 false);

    document.notifyDocumentClosing();
    replacement.takeListenersFrom(document);
    // After the closing notification the replacement holds the executor's listener, so the
    // executor now reads the replacement's binding and posts key 39 instead of key 38.
    document.removeDocumentListener(executor.get());

    event(swipeUp, 10.0f);
    EXPECT_EQ(takeEvents(), list({"key 39 down"}));

    // The executor leaves the replacement's listeners when it goes.
    executor.reset();
    // The executor has been destroyed, so this notification must not reach it; this only holds if
    // destruction removed it from the replacement's listeners.
    replacement.notifyDocumentChanged();
}

TEST_F(SystemEventsTest, AClosingDocumentIsNoLongerRead)
{
    bind(swipeUp, ActionKind::keyPress, 0, 65, 38);
    // With the document closing and no replacement, no binding is read and the activation posts
    // nothing.
    document.notifyDocumentClosing();
    event(swipeUp, 10.0f);
    EXPECT_TRUE(takeEvents().isEmpty());
}

TEST_F(SystemEventsTest, MessagesPostedBeforeDestructionAreDroppedSafely)
{
    event(0x101, 10.0f);   // presence: hide the mode windows
    event(0x10201, 10.0f); // tracking change: a window
    executor.reset();
    // The two events above queue messages. Destroying the executor before delivery must drop them,
    // so the only log entry is closeAll from the destructor.
    deliverMessages();
    EXPECT_EQ(notificationLog.get(), juce::StringArray("closeAll"));
}

} // namespace
} // namespace korvana::test
