/*
 * Checks how a claimed hand's fingers become gestures: which pointables count as extended fingers,
 * how finger-count changes are posted, taps turning into finger taps and rapid multi-taps, thumb
 * lifts decided over several frames, and swipes and circles classified by direction with a finger
 * count. Helpers build taps, swipes and circles of hand 9 on the rig's builder, step frames 10 or
 * 20 ms apart and return the drained processor calls. The last test moves the service clock
 * backwards and checks the tracker lets the hand go and takes gestures again on the new clock.
 */
#include "HandTrackerRig.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
using test::pair;
using Rig = test::HandTrackerRig;

constexpr int T = GestureMode::TriggerMode;
constexpr int S = GestureMode::SteeringMode;
constexpr GestureCode fingerTap = 2 | GestureCategory::fingerTap;
constexpr GestureCode thumb = 2 | GestureCategory::thumbLift;

TEST(HandTrackerFinger, OnlyLongForwardFingersVisibleForLongEnoughCount)
{
    struct Case
    {
        const char* name;
        float tipZ, length, visible;
        bool folded;
        bool counted;
    };
    // A pointable counts only if its tip is at least 50 mm ahead of the palm, it is longer than 40
    // mm, it has been visible for more than 0.3 s and it is not folded; the builder's own finger
    // gives the base count of 1.
    const Case cases[] = {
        {"typical", -70.0f, 60.0f, 1.0f, false, true},
        {"exactly 50 mm ahead", -50.0f, 60.0f, 1.0f, false, true},
        {"49 mm ahead", -49.0f, 60.0f, 1.0f, false, false},
        {"40 mm long", -70.0f, 40.0f, 1.0f, false, false},
        {"41 mm long", -70.0f, 41.0f, 1.0f, false, true},
        {"seen for 0.3 s", -70.0f, 60.0f, 0.3f, false, false},
        {"seen for 0.31 s", -70.0f, 60.0f, 0.31f, false, true},
        {"folded", -70.0f, 60.0f, 1.0f, true, false},
    };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.options.stabilizeTriggerMode = false;
        rig.builder.hand(9, {40.0f, 200.0f, 0.0f}).fingers(1);
        rig.builder.finger(95, {40.0f, 190.0f, c.tipZ}).length(c.length).visibleFor(c.visible);
        if (c.folded)
            rig.builder.folded();
        rig.step();
        EXPECT_EQ(rig.right.getFingerCount(), c.counted ? 2 : 1) << c.name;
    }
}

TEST(HandTrackerFinger, FingerCountChangesPressTheNewCountInTriggerModeOnly)
{
    Rig rig;
    test::enterTrigger(rig, {40.0f, 200.0f, 0.0f}, 3);
    // Dropping two of the three pointables releases the three-or-more code and presses the count
    // of one.
    rig.builder.after(10000).removePointable(92).removePointable(91);
    rig.step();
    EXPECT_EQ(test::ofCategory(rig.drain(), GestureCategory::fingersSeen),
              (std::vector<test::ProcessorCall>{
                  pair(2 | GestureCategory::fingersSeen | GestureFingers::threeOrMore, 0.0f),
                  pair(2 | GestureCategory::fingersSeen | GestureFingers::one, 10.0f)}));

    Rig steering;
    // In steering mode the same change posts no finger codes.
    test::enterSteering(steering, {40.0f, 200.0f, 0.0f}, 3);
    steering.builder.after(10000).removePointable(92);
    steering.step();
    EXPECT_TRUE(test::ofCategory(steering.drain(), GestureCategory::fingersSeen).empty());
}

/** Feeds n frames 10 ms apart; taps[i] key taps of hand 9 end in frame i. */
std::vector<test::ProcessorCall> runTaps(Rig& rig, const std::vector<int>& taps)
{
    // Ids rise across the taps of one call, so each key tap is a new gesture; they restart at 500
    // on every call.
    int gestureId = 500;
    for (const int count : taps)
    {
        rig.builder.after(10000);
        for (int i = 0; i < count; ++i)
            rig.builder.keyTap(gestureId++, 9);
        rig.step();
    }
    // Returns every call recorded since the last drain, including any left by setup.
    return rig.drain();
}

TEST(HandTrackerFinger, ASingleTapIsReportedFourFramesLaterAsAFingerTap)
{
    Rig rig;
    test::enterSteering(rig);
    // The tap falls in the first of these four frames, and no finger tap is reported within them.
    const auto pairs = runTaps(rig, {1, 0, 0, 0});
    EXPECT_TRUE(pairs.empty() || !test::hasCode(pairs, fingerTap, 10.0f));
    // The fifth frame, four after the tap's, brings the report.
    EXPECT_TRUE(test::hasCode(runTaps(rig, {0}), fingerTap, 10.0f));
}

TEST(HandTrackerFinger, TapsOfOtherHandsAndScreenTapsAreToldApart)
{
    Rig rig;
    test::enterSteering(rig);
    rig.builder.after(10000).keyTap(600, 4); // another hand's tap
    rig.step();
    // A tap of hand 4 yields nothing for this tracker even five frames later.
    EXPECT_FALSE(test::hasCode(runTaps(rig, {0, 0, 0, 0, 0}), fingerTap, 10.0f));

    // A screen tap of the tracked hand counts as a finger tap like a key tap, with the same
    // four-frame delay.
    rig.builder.after(10000).screenTap(601, 9);
    rig.step();
    EXPECT_TRUE(test::hasCode(runTaps(rig, {0, 0, 0, 0}), fingerTap, 10.0f));
}

TEST(HandTrackerFinger, TwoTapsInConsecutiveFramesMakeNoFingerTap)
{
    Rig rig;
    test::enterSteering(rig);
    // Taps in back-to-back frames produce no finger tap at all, checked over eight frames.
    EXPECT_FALSE(test::hasCode(runTaps(rig, {1, 1, 0, 0, 0, 0, 0, 0}), fingerTap, 10.0f));
}

TEST(HandTrackerFinger, FourTapReportsWithinAWindowMakeOneRapidMultiTapASecond)
{
    Rig rig;
    test::enterTrigger(rig);
    const GestureCode rapid = 2 | GestureCategory::rapidMultiTaps | T;

    // Taps 150 ms apart: reports at 40, 190, 340, 490 ms ...
    std::vector<int> series;
    // One tap frame followed by 14 empty frames makes 15 frames, or 150 ms, per tap; eight taps
    // fill 120 frames.
    for (int tap = 0; tap < 8; ++tap)
    {
        series.push_back(1);
        series.insert(series.end(), 14, 0);
    }
    // These 49 frames hold taps at frames 0, 15, 30 and 45, each reported four frames later at 4,
    // 19, 34 and 49, so only three reports fall inside.
    const auto first = runTaps(rig, std::vector<int>(series.begin(), series.begin() + 15 * 3 + 4));
    EXPECT_EQ(test::countCode(first, rapid, 10.0f), 0); // three reports so far
    // Frame 49 brings the fourth report and with it the rapid multi-tap.
    const auto fourth = runTaps(rig, {0});
    EXPECT_EQ(test::countCode(fourth, rapid, 10.0f), 1);
    // The rest of the first series and a second series within a second: nothing.
    const auto rest = runTaps(rig, std::vector<int>(series.begin() + 15 * 3 + 5, series.end()));
    EXPECT_EQ(test::countCode(rest, rapid, 10.0f), 0);

    // A later series counts again.
    std::vector<int> later(50, 0);
    // 500 ms of empty frames, then the first 50 frames of a series, enough for four reports.
    later.insert(later.end(), series.begin(), series.begin() + 15 * 3 + 5);
    EXPECT_EQ(test::countCode(runTaps(rig, later), rapid, 10.0f), 1);
}

TEST(HandTrackerFinger, TapsSpreadOverMoreThanTheWindowMakeNoRapidMultiTap)
{
    Rig rig;
    test::enterTrigger(rig);
    std::vector<int> slow;
    for (int tap = 0; tap < 6; ++tap)
    {
        slow.push_back(1);
        slow.insert(slow.end(), 24, 0); // 250 ms apart
    }
    // Four reports 250 ms apart span 750 ms, while the 150 ms series spanned 450 ms and counted.
    EXPECT_FALSE(test::hasCode(runTaps(rig, slow), 2 | GestureCategory::rapidMultiTaps | T, 10.0f));
}

class HandTrackerThumb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Steering is wanted, so trigger mode as the default is turned off before the claim.
        auto tuning = rig.right.getTuning();
        tuning.defaultToTriggerMode = false;
        rig.right.setTuning(tuning);
        // Four fingers forward and a thumb beside the palm, 20 mm below its plane.
        rig.builder.hand(9, {40.0f, 200.0f, 0.0f}).fingers(4);
        rig.builder.finger(95, {0.0f, 180.0f, -20.0f});
        rig.step();
        // Four frames 1 ms apart carry the hand past stabilisation into steering.
        for (int i = 0; i < 4; ++i)
        {
            rig.builder.after(1000);
            rig.step();
        }
        ASSERT_EQ(rig.right.getMode(), S);
        rig.drain();
    }

    /** Frames 10 ms apart until the thumb event, or -1 after 20 frames. */
    int framesUntilThumb(float value)
    {
        // Each frame's calls are drained and checked, so the result is the first frame posting the
        // thumb code with that value.
        for (int frame = 1; frame <= 20; ++frame)
        {
            rig.builder.after(10000);
            rig.step();
            if (test::hasCode(rig.drain(), thumb, value))
                return frame;
        }
        return -1;
    }

    Rig rig;
};

TEST_F(HandTrackerThumb, LiftNeedsHalfTheWindowAndLoweringNeedsMoreThanHalf)
{
    // With the thumb below the plane no lift is posted in 20 frames.
    EXPECT_EQ(framesUntilThumb(1.0f), -1);
    rig.builder.movePointable(95, {0.0f, 25.0f, 0.0f}); // 5 mm above the plane
    // Five frames with the thumb above the plane post the lift.
    EXPECT_EQ(framesUntilThumb(1.0f), 5);
    rig.builder.movePointable(95, {0.0f, -25.0f, 0.0f});
    // Once back below, the release takes one frame more than the lift did.
    EXPECT_EQ(framesUntilThumb(0.0f), 6);
}

TEST_F(HandTrackerThumb, AFingerTapClearsTheVotesSoLoweringReleasesAtOnce)
{
    rig.builder.movePointable(95, {0.0f, 25.0f, 0.0f});
    ASSERT_EQ(framesUntilThumb(1.0f), 5);
    // The tap's report comes four frames after it, inside these five.
    const auto tapped = runTaps(rig, {1, 0, 0, 0, 0});
    EXPECT_TRUE(test::hasCode(tapped, fingerTap, 10.0f));
    rig.builder.movePointable(95, {0.0f, -25.0f, 0.0f});
    // After a tap the lowered thumb is released in the first frame rather than the sixth.
    EXPECT_EQ(framesUntilThumb(0.0f), 1);
}

TEST_F(HandTrackerThumb, LeavingSteeringReleasesALiftedThumb)
{
    rig.builder.movePointable(95, {0.0f, 25.0f, 0.0f});
    ASSERT_EQ(framesUntilThumb(1.0f), 5);
    // Switching mode directly, outside a frame step, posts the thumb release at once.
    rig.right.activateMode(T, rig.builder.build(), 1000000);
    EXPECT_TRUE(test::hasCode(rig.drain(), thumb, 0.0f));
}

//==============================================================================
/** A swipe of hand 9 over three frames 20 ms apart: start, update, stop. */
void swipe(Rig& rig, int id, Leap::Vector direction, juce::int64 gap = 20000)
{
    // The swipe starts after gap, updates 20 ms later and stops 20 ms after that, gap + 40 ms past
    // the previous frame.
    rig.builder.after(gap).swipe(id, 1, 9, direction);
    rig.step();
    rig.builder.after(20000).swipe(id, 2, 9, direction);
    rig.step();
    rig.builder.after(20000).swipe(id, 3, 9, direction);
    rig.step();
}

TEST(HandTrackerSwipe, DirectionsAreClassifiedByTheDominantAxis)
{
    constexpr int none = -1;
    struct Case
    {
        Leap::Vector direction;
        int expected;
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, GestureDirection::swipeRight},
        {{-1.0f, 0.0f, 0.0f}, GestureDirection::swipeLeft},
        {{0.0f, 1.0f, 0.0f}, GestureDirection::swipeUp},
        {{0.0f, -1.0f, 0.0f}, GestureDirection::swipeDown},
        {{0.7f, 0.7f, 0.14f}, GestureDirection::swipeUp},     // diagonal: up wins a tie
        {{-0.7f, -0.7f, 0.14f}, GestureDirection::swipeDown}, // and down
        {{0.72f, -0.68f, 0.14f}, GestureDirection::swipeRight},
        {{0.0f, 0.0f, -1.0f}, none},   // toward the screen
        {{0.5f, 0.2f, 0.84f}, none},   // mostly along z
        {{0.45f, 0.45f, 0.77f}, none}, // more than 60 degrees off both
    };
    for (const auto& c : cases)
    {
        Rig rig;
        test::enterTrigger(rig, {40.0f, 200.0f, 0.0f}, 2);
        // The direction is normalised first; a matched swipe carries the two fingers held
        // throughout.
        swipe(rig, 70, c.direction.normalized());
        const auto swipes = test::ofCategory(rig.drain(), GestureCategory::swipe);
        if (c.expected == none)
            EXPECT_TRUE(swipes.empty())
                << c.direction.x << ", " << c.direction.y << ", " << c.direction.z;
        else
            EXPECT_EQ(swipes,
                      (std::vector<test::ProcessorCall>{pair(
                          2 | GestureCategory::swipe | c.expected | GestureFingers::two, 10.0f)}))
                << c.direction.x << ", " << c.direction.y << ", " << c.direction.z;
    }
}

TEST(HandTrackerSwipe, FingerCountIsTheRoundedAverageOverTheSwipe)
{
    Rig rig;
    test::enterTrigger(rig, {40.0f, 200.0f, 0.0f}, 3);
    rig.builder.after(20000).swipe(70, 1, 9, {1.0f, 0.0f, 0.0f});
    rig.step(); // 3 fingers
    rig.builder.after(20000).removePointable(92).removePointable(91).swipe(70, 2, 9,
                                                                           {1.0f, 0.0f, 0.0f});
    rig.step(); // 1 finger
    rig.builder.after(20000).swipe(70, 2, 9, {1.0f, 0.0f, 0.0f});
    rig.step(); // 1 finger: (3 + 1 + 1) / 3 rounds to 2
    rig.builder.after(20000).swipe(70, 3, 9, {1.0f, 0.0f, 0.0f});
    rig.step();
    // One swipe code covers the whole swipe and carries the rounded average, not the final count
    // of one.
    EXPECT_EQ(test::ofCategory(rig.drain(), GestureCategory::swipe),
              (std::vector<test::ProcessorCall>{pair(
                  2 | GestureCategory::swipe | GestureDirection::swipeRight | GestureFingers::two,
                  10.0f)}));
}

TEST(HandTrackerSwipe, SwipesTooSoonAfterAGestureOrDuringACircleAreIgnored)
{
    Rig rig;
    test::enterTrigger(rig);
    swipe(rig, 70, {1.0f, 0.0f, 0.0f});
    swipe(rig, 71, {-1.0f, 0.0f, 0.0f}, 300000); // stops 340 ms after the first
    // Swipe 71 comes too soon after swipe 70 and is dropped.
    EXPECT_EQ(test::ofCategory(rig.drain(), GestureCategory::swipe).size(), 1u);

    // A circle updated 0.2 s before the swipe stops.
    rig.builder.after(1000000).circle(80, 1, 9, {0.0f, 0.0f, 1.0f}, 0.1f, 90);
    rig.step();
    rig.builder.after(20000).circle(80, 2, 9, {0.0f, 0.0f, 1.0f}, 0.2f, 90);
    rig.step();
    // Swipe 72 is dropped, not delayed: the drain after swipe 73 holds a single swipe code.
    swipe(rig, 72, {0.0f, 1.0f, 0.0f}, 160000);
    EXPECT_TRUE(test::ofCategory(rig.drain(), GestureCategory::swipe).empty());

    // More than 0.3 s after the circle's last update it no longer blocks.
    swipe(rig, 73, {0.0f, 1.0f, 0.0f}, 300000);
    // Swipe 73 stops 340 ms after swipe 72, the gap that blocked swipe 71, so the dropped swipe 72
    // started no new wait.
    EXPECT_EQ(test::ofCategory(rig.drain(), GestureCategory::swipe).size(), 1u);
}

/** A circle of hand 9 traced by finger 90, progress in steps of half a turn. */
std::vector<test::ProcessorCall> circle(Rig& rig, Leap::Vector normal, float turns)
{
    // The circle starts at progress 0.1, updates every half turn below the target and stops at the
    // target, each frame 20 ms after the last.
    rig.builder.after(20000).circle(80, 1, 9, normal, 0.1f, 90);
    rig.step();
    for (float progress = 0.5f; progress < turns; progress += 0.5f)
    {
        rig.builder.after(20000).circle(80, 2, 9, normal, progress, 90);
        rig.step();
    }
    rig.builder.after(20000).circle(80, 3, 9, normal, turns, 90);
    rig.step();
    return test::ofCategory(rig.drain(), GestureCategory::circle);
}

TEST(HandTrackerCircle, RevolutionMarksAtOneThreeFourAndFiveTurns)
{
    Rig rig;
    test::enterTrigger(rig, {40.0f, 200.0f, 0.0f}, 2);
    // The finger points at the screen, against the normal: counter-clockwise.
    const auto pairs = circle(rig, {0.0f, 0.0f, 1.0f}, 5.5f);
    const auto left = pair(
        2 | GestureCategory::circle | GestureDirection::circleLeft | GestureFingers::two, 10.0f);
    // For 5.5 turns the updates reach 5.0 and the stop 5.5; marks fall at one, three, four and
    // five turns, four codes in all, none at two.
    EXPECT_EQ(pairs, std::vector<test::ProcessorCall>(4, left));
}

TEST(HandTrackerCircle, ClockwiseWhenTheFingerPointsAlongTheNormal)
{
    Rig rig;
    test::enterTrigger(rig, {40.0f, 200.0f, 0.0f}, 1);
    // At 1.2 turns the updates pass 0.5 and 1.0, so only the one-turn mark is posted.
    const auto pairs = circle(rig, {0.0f, 0.0f, -1.0f}, 1.2f);
    EXPECT_EQ(pairs,
              (std::vector<test::ProcessorCall>{pair(
                  2 | GestureCategory::circle | GestureDirection::circleRight | GestureFingers::one,
                  10.0f)}));
}

TEST(HandTrackerCircle, ACircleNotFacingTheScreenIsIgnored)
{
    Rig rig;
    test::enterTrigger(rig);
    // This normal leans well away from the z axis, so no mark is posted even after three turns.
    EXPECT_TRUE(circle(rig, Leap::Vector{0.53f, 0.54f, 0.65f}, 3.0f).empty());
}

} // namespace
} // namespace korvana

namespace korvana
{
namespace
{
TEST(HandTrackerClockRestart, ARestartedServiceClockLetsTheHandGoAndGesturesWorkAgain)
{
    Rig rig;
    const GestureCode rapid = 2 | GestureCategory::rapidMultiTaps | T;
    // Four taps 150 ms apart, enough for one rapid multi-tap.
    std::vector<int> fourTaps;
    for (int tap = 0; tap < 4; ++tap)
    {
        fourTaps.push_back(1);
        fourTaps.insert(fourTaps.end(), 14, 0);
    }

    // The run starts 60 s into the service clock, timestamps being in microseconds.
    rig.builder.at(60000000);
    test::enterTrigger(rig);
    ASSERT_EQ(test::countCode(runTaps(rig, fourTaps), rapid, 10.0f), 1);

    // The service restarts: its clock begins again, well before the old one.
    rig.builder.at(5000000);
    rig.step();
    EXPECT_TRUE(test::hasCode(rig.drain(), GestureHand::right | GestureCategory::presence, 0.0f))
        << "the held hand is let go, releasing what it held";

    // The same hand, still in view, is claimed again on the new clock.
    for (int i = 0; i < 10 && rig.right.getMode() != GestureMode::TriggerMode; ++i)
    {
        rig.builder.after(1000);
        rig.step();
    }
    // A fresh claim may first pass a stabilisation phase, so the loop above steps up to ten 1 ms
    // frames until trigger mode.
    ASSERT_EQ(rig.right.getMode(), GestureMode::TriggerMode);
    rig.drain();
    // A second rapid multi-tap at once shows the smaller timestamps are not measured against the
    // old clock's last gesture.
    EXPECT_EQ(test::countCode(runTaps(rig, fourTaps), rapid, 10.0f), 1)
        << "gestures are not held back until the new clock catches up";
}
} // namespace
} // namespace korvana
