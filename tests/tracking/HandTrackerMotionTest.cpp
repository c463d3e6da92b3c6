/*
 * Drives hand trackers through a test rig by building frames, stepping the rig and checking the
 * processor calls of one gesture category. The movement tests tune every axis, enter steering mode
 * and then move hand 9 by deltas 10 ms apart. The openness tests step with chosen gaps and watch
 * opened and closed reports. The inclination tests first settle the tracker into steering or
 * trigger mode, then change the palm direction or normal. Each helper advances the builder's
 * clock, calls step and drains the rig, so its result also holds output left undrained by earlier
 * steps.
 */
#include "HandTrackerRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvana
{
namespace
{
using test::pair;
using Rig = test::HandTrackerRig;

// Mode values are ORed into the expected gesture codes, so a code names the mode it was reported
// in.
constexpr int T = GestureMode::TriggerMode;
constexpr int S = GestureMode::SteeringMode;
// The leading 2 pairs these codes with rig.right: the inclination cases use 1 with rig.left and 2
// with rig.right.
constexpr GestureCode move = 2 | GestureCategory::move;
constexpr GestureCode incline = 2 | GestureCategory::incline;

/** Steering tuning with one style for every axis. */
void useMovement(Rig& rig, bool gamepad, float rest, float speed = 2.0f)
{
    // The tuning is a copy, and edits take effect only when setTuning hands it back at the end.
    auto tuning = rig.right.getTuning();
    for (int axis = 0; axis < 3; ++axis)
    {
        tuning.moveLikeGamepad[axis] = gamepad;
        tuning.axisRest[axis] = rest;
        tuning.axisSpeed[axis] = speed;
    }
    rig.right.setTuning(tuning);
}

std::vector<test::ProcessorCall> moveBy(Rig& rig, Leap::Vector delta)
{
    // The delta is relative to where the hand already is, so successive calls add up. Filtering to
    // the move category drops presence and openness calls made in the same step.
    rig.builder.after(10000).moveHand(9, delta);
    rig.step();
    return test::ofCategory(rig.drain(), GestureCategory::move);
}

TEST(HandTrackerMotion, GamepadMovementIsMeasuredFromTheReferenceWithADeadZone)
{
    Rig rig;
    useMovement(rig, true, 10.0f);
    test::enterSteering(rig);

    EXPECT_TRUE(moveBy(rig, {9.0f, 0.0f, 0.0f}).empty()); // inside the dead zone, all axes 0
    EXPECT_EQ(moveBy(rig, {16.0f, 0.0f, 0.0f}),
              std::vector<test::ProcessorCall>{pair(move | GestureDirection::moveRight, 10.0f)});
    // Passing to the other side first releases moveRight with 0, then reports moveLeft.
    EXPECT_EQ(moveBy(rig, {-50.0f, 0.0f, 0.0f}),
              (std::vector<test::ProcessorCall>{pair(move | GestureDirection::moveRight, 0.0f),
                                                pair(move | GestureDirection::moveLeft, -10.0f)}));
    // Toward the screen is forward; up is measured as height.
    EXPECT_EQ(
        moveBy(rig, {25.0f, 25.0f, -25.0f}),
        (std::vector<test::ProcessorCall>{pair(move | GestureDirection::moveUp, 10.0f),
                                          pair(move | GestureDirection::moveLeft, 0.0f),
                                          pair(move | GestureDirection::moveRight, 0.0f),
                                          pair(move | GestureDirection::moveForward, 10.0f)}));
}

TEST(HandTrackerMotion, MouseMovementIsMeasuredFromThePreviousFrame)
{
    Rig rig;
    useMovement(rig, false, 0.0f);
    test::enterSteering(rig);
    EXPECT_EQ(moveBy(rig, {1.0f, 0.0f, 0.0f}),
              std::vector<test::ProcessorCall>{pair(move | GestureDirection::moveRight, 20.0f)});
    // Still 20: only the last frame's movement counts.
    EXPECT_EQ(moveBy(rig, {1.0f, 0.0f, 0.0f}),
              std::vector<test::ProcessorCall>{pair(move | GestureDirection::moveRight, 20.0f)});
    // A zero delta releases the direction with 0 rather than reporting nothing.
    EXPECT_EQ(moveBy(rig, {0.0f, 0.0f, 0.0f}),
              std::vector<test::ProcessorCall>{pair(move | GestureDirection::moveRight, 0.0f)});
}

TEST(HandTrackerMotion, HeightBelowSeventyMillimetresCountsAsSeventy)
{
    Rig rig;
    useMovement(rig, true, 0.0f);
    // The hand enters steering at a height of 60, under the floor of 70.
    test::enterSteering(rig, {40.0f, 60.0f, 0.0f});
    // Moving down 20 puts the palm at 40, which counts as 70 just like the starting 60, so nothing
    // changes.
    EXPECT_TRUE(moveBy(rig, {0.0f, -20.0f, 0.0f}).empty());
    // Moving up 40 reaches 80, which is 10 mm above the floor of 70; at speed 2 that gives the
    // expected 2 * 10 / 3.
    EXPECT_EQ(moveBy(rig, {0.0f, 40.0f, 0.0f}),
              std::vector<test::ProcessorCall>{
                  pair(move | GestureDirection::moveUp, 2.0f * 10.0f / 3.0f)});
}

TEST(HandTrackerMotion, TheFrontmostFingerCanBeTheTrackedPoint)
{
    Rig rig;
    useMovement(rig, true, 0.0f);
    auto tuning = rig.right.getTuning();
    tuning.trackFrontMostFinger = true;
    rig.right.setTuning(tuning);
    // Entering with two fingers gives pointables 90 and 91, both moved below.
    test::enterSteering(rig, {40.0f, 200.0f, 0.0f}, 2);
    rig.builder.after(10000)
        .movePointable(90, {0.0f, 0.0f, 0.0f})
        .movePointable(91, {3.0f, 0.0f, 0.0f});
    rig.step(); // only finger 91 moved; both are equally far forward, so the first is tracked
    EXPECT_TRUE(test::ofCategory(rig.drain(), GestureCategory::move).empty());
    // Moving the tracked finger 90 by 6 mm gives 4, the same 2/3 per millimetre at speed 2 as in
    // the height test.
    rig.builder.after(10000).movePointable(90, {6.0f, 0.0f, 0.0f});
    rig.step();
    EXPECT_EQ(test::ofCategory(rig.drain(), GestureCategory::move),
              std::vector<test::ProcessorCall>{pair(move | GestureDirection::moveRight, 4.0f)});
}

//==============================================================================
std::vector<test::ProcessorCall> opennessAfter(Rig& rig, juce::int64 micros)
{
    rig.builder.after(micros);
    rig.step();
    return test::ofCategory(rig.drain(), GestureCategory::openness);
}

TEST(HandTrackerOpenness, RobustnessOneFollowsAtOnceButNotFasterThanTheInterval)
{
    Rig rig;
    // With robustness 1, one frame is enough to decide openness, leaving only the interval to wait
    // out.
    rig.right.setOpennessRobustness(1);
    rig.options.stabilizeTriggerMode = false;
    rig.builder.at(1000000).hand(9, {40.0f, 200.0f, 0.0f}).fingers(5);
    rig.step();
    EXPECT_EQ(test::ofCategory(rig.drain(), GestureCategory::openness),
              std::vector<test::ProcessorCall>{
                  pair(2 | GestureCategory::openness | T | GestureDirection::opened, 10.0f)});

    // This removes fingers 90 to 94, all five added above; the change is seen at the next step.
    for (int id = 90; id < 95; ++id)
        rig.builder.removePointable(id);
    EXPECT_TRUE(opennessAfter(rig, 200000).empty());
    EXPECT_TRUE(opennessAfter(rig, 300000).empty()); // exactly the interval after the change
    // One microsecond past the interval, the hand flips: opened is released with 0 and closed is
    // reported with 10.
    EXPECT_EQ(opennessAfter(rig, 1),
              (std::vector<test::ProcessorCall>{
                  pair(2 | GestureCategory::openness | T | GestureDirection::opened, 0.0f),
                  pair(2 | GestureCategory::openness | T | GestureDirection::closed, 10.0f)}));
}

TEST(HandTrackerOpenness, AClosedHandIsNeverReportedOpenWhileTheVotesFillUp)
{
    Rig rig;
    rig.options.stabilizeTriggerMode = false;
    rig.builder.at(1000000).hand(9, {40.0f, 200.0f, 0.0f}).fingers(2); // fewer than 3: closed
    rig.step();
    const auto closed = pair(2 | GestureCategory::openness | T | GestureDirection::closed, 10.0f);
    // Frames 2 to 4 see the same closed hand but produce no report while the votes are still too
    // few.
    for (int frame = 2; frame <= 4; ++frame)
        EXPECT_TRUE(opennessAfter(rig, 10000).empty()) << frame;
    EXPECT_EQ(opennessAfter(rig, 10000), std::vector<test::ProcessorCall>{closed}); // 5 of 10
}

TEST(HandTrackerOpenness, ATiltedHandNeverChangesItsOpenness)
{
    Rig rig;
    rig.right.setOpennessRobustness(1);
    rig.options.stabilizeTriggerMode = false;
    rig.builder.hand(9, {40.0f, 200.0f, 0.0f})
        .direction({0.0f, std::sin(1.0f), -std::cos(1.0f)})
        .fingers(5);
    rig.step();
    // Fifty frames 100 ms apart cover five seconds. The first call also drains the initial step,
    // so not even a first opened report appears.
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(opennessAfter(rig, 100000).empty());
}

//==============================================================================
std::vector<test::ProcessorCall> inclinationAfter(Rig& rig)
{
    rig.builder.after(10000);
    rig.step();
    return test::ofCategory(rig.drain(), GestureCategory::incline);
}

TEST(HandTrackerInclination, RollIsMirroredSoBothHandsReportTheSameAnatomicalTilt)
{
    struct Case
    {
        int hand;
        float tilt; // palm normal toward +x
        GestureCode code;
        float value;
    };
    // A tilt of 0.8 rad passes 0.54 by 0.26, and times 40 that gives an expected 10.4.
    const float beyond = 40.0f * (0.8f - 0.54f);
    const Case cases[] = {
        {1, 0.8f, 1 | GestureCategory::incline | S | GestureDirection::inclineOutward, beyond},
        {2, 0.8f, 2 | GestureCategory::incline | S | GestureDirection::inclineInward, -beyond},
        {2, -0.8f, 2 | GestureCategory::incline | S | GestureDirection::inclineOutward, beyond},
    };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.options.dexterityDetection = c.hand == 1 ? 6 : 7;
        auto& tracker = c.hand == 1 ? rig.left : rig.right;
        auto tuning = tracker.getTuning();
        tuning.defaultToTriggerMode = false;
        tracker.setTuning(tuning);
        rig.builder.hand(9, {40.0f, 200.0f, 0.0f});
        // Five steps 1 ms apart let the tracker, with defaultToTriggerMode off, reach steering
        // mode before the assertion.
        for (int i = 0; i < 5; ++i)
        {
            rig.step();
            rig.builder.after(1000);
        }
        ASSERT_EQ(tracker.getMode(), S);
        // Setup output is thrown away so that only what the tilt causes is checked.
        rig.drain();
        // The normal is rotated about z by the tilt, with a positive tilt leaning it toward +x.
        rig.builder.normal({std::sin(c.tilt), -std::cos(c.tilt), 0.0f});
        const auto pairs = inclinationAfter(rig);
        ASSERT_FALSE(pairs.empty());
        // Only the last call is checked, because the ones before it may release other directions.
        EXPECT_EQ(pairs.back().code, c.code) << c.hand << " " << c.tilt;
        EXPECT_NEAR(pairs.back().value, c.value, 1e-3f) << c.hand << " " << c.tilt;
    }
}

TEST(HandTrackerInclination, SteeringPitchIsMeasuredFromTheNeutralPose)
{
    Rig rig;
    auto tuning = rig.right.getTuning();
    tuning.defaultToTriggerMode = false;
    rig.right.setTuning(tuning);
    const auto pitched = [](float a) { return Leap::Vector{0.0f, std::sin(a), -std::cos(a)}; };
    rig.builder.hand(9, {40.0f, 200.0f, 0.0f}).direction(pitched(0.3f));
    for (int i = 0; i < 5; ++i)
    {
        rig.step();
        rig.builder.after(1000);
    }
    ASSERT_EQ(rig.right.getMode(), S);
    rig.drain();
    // Pitching to 1.0 from the neutral 0.3 is 0.7 rad, so the expected value is 40 * (0.7 - 0.54)
    // = 6.4.
    rig.builder.direction(pitched(1.0f));
    const auto pairs = inclinationAfter(rig);
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs.back().code, incline | S | GestureDirection::inclineUpward);
    EXPECT_NEAR(pairs.back().value, 40.0f * (0.7f - 0.54f), 1e-3f);
}

TEST(HandTrackerInclination, InTriggerModeAnExtendedFingerHoldsTheLastInclination)
{
    Rig rig;
    // The hand enters trigger mode with no extended fingers, so the first extended finger added
    // below changes its state.
    test::enterTrigger(rig, {40.0f, 200.0f, 0.0f}, 0);
    rig.builder.direction({0.0f, std::sin(0.8f), -std::cos(0.8f)});
    auto pairs = inclinationAfter(rig);
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs.back().code, incline | T | GestureDirection::inclineUpward);

    rig.builder.finger(95, {40.0f, 200.0f, -70.0f}); // one finger out: nothing, no release
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(inclinationAfter(rig).empty());

    rig.builder.removePointable(95).direction({0.0f, 0.0f, -1.0f}); // folded and level again
    pairs = inclinationAfter(rig);
    // A search is used because the same step may also make other calls.
    EXPECT_TRUE(test::hasCode(pairs, incline | T | GestureDirection::inclineUpward, 0.0f));
}

TEST(HandTrackerInclination, LosingTheHandReleasesTheInclination)
{
    Rig rig;
    test::enterTrigger(rig, {40.0f, 200.0f, 0.0f}, 0);
    rig.builder.direction({0.0f, std::sin(0.8f), -std::cos(0.8f)});
    inclinationAfter(rig);
    // The hand disappears and the next frame comes 200 ms later.
    rig.builder.removeHand(9).after(200000);
    rig.step();
    const auto pairs = rig.drain();
    EXPECT_TRUE(test::hasCode(pairs, incline | T | GestureDirection::inclineUpward, 0.0f));
    // Presence for the right hand is released with 0 in the same step that releases the
    // inclination.
    EXPECT_TRUE(test::hasCode(pairs, 2 | GestureCategory::presence, 0.0f));
}

} // namespace
} // namespace korvana
