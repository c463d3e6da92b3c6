/*
 * Checks a tracker's mode machine: the stabilisation phase after a claim, switching between
 * trigger and steering through toggleMode and activateMode, repositioning, and what each change
 * releases and presses on the processor. Tests step the rig with frames mostly 1 ms apart and call
 * the mode methods directly with a wall-clock time in milliseconds. toggleMode returns the mode it
 * switched to, or 0 when it refuses, and each change releases the old tracking code with 0 before
 * pressing the new one with 10.
 */
#include "HandTrackerRig.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
using test::pair;
using Rig = test::HandTrackerRig;

constexpr int tracking = GestureCategory::tracking;
constexpr int T = GestureMode::TriggerMode;
constexpr int TS = GestureMode::TriggerStabilization;
constexpr int S = GestureMode::SteeringMode;
constexpr int SS = GestureMode::SteeringStabilization;
constexpr juce::int64 wallClock = 5000000; // ms

TEST(HandTrackerMode, AStillHandStabilisesAfterMoreThanTwoMilliseconds)
{
    Rig rig;
    auto tuning = rig.right.getTuning();
    tuning.defaultToTriggerMode = false;
    rig.right.setTuning(tuning);
    // Steering is the default here, so the claim at 1 s enters SteeringStabilization.
    rig.builder.at(1000000).hand(9, {40.0f, 200.0f, 0.0f});
    rig.step();
    EXPECT_EQ(rig.right.getMode(), SS);

    for (const juce::int64 t : {1001000, 1002000})
    {
        // Tiny tremor below the thresholds does not restart the phase.
        rig.builder.at(t).moveHand(9, {1.0f, 0.5f, 0.0f});
        rig.step();
        EXPECT_EQ(rig.right.getMode(), SS) << t;
    }
    rig.drain();
    // No motion and 2.001 ms after the claim: the phase ends and steering begins.
    rig.builder.at(1002001);
    rig.step();
    EXPECT_EQ(rig.right.getMode(), S);
    EXPECT_TRUE(rig.right.isStabilized());
    // The neutral frame is the reference of the phase: the claiming frame.
    EXPECT_EQ(rig.right.getNeutralFrame().timestamp(), 1000000);
    const auto pairs = rig.drain();
    ASSERT_GE(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], pair(2 | tracking | SS, 0.0f));
    EXPECT_EQ(pairs[1], pair(2 | tracking | S, 10.0f));
}

TEST(HandTrackerMode, DriftOrATurnOrMissingFingersKeepTheHandInStabilisation)
{
    struct Case
    {
        const char* name;
        Leap::Vector move;
        Leap::Vector direction;
        bool requireFingers;
        int fingers;
    };
    // Each case runs 20 frames 1 ms apart, ten times the 2 ms a still hand needs, yet stays in
    // SteeringStabilization.
    const Case cases[] = {
        {"drifting 4 mm a frame", {4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, false, 3},
        {"turning", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, false, 3},
        {"no extended finger", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, true, 0},
    };
    for (const auto& c : cases)
    {
        Rig rig;
        // When fingers are required, a hand with none never stabilises.
        rig.options.stabilizationRequiresFingers = c.requireFingers;
        auto tuning = rig.right.getTuning();
        tuning.defaultToTriggerMode = false;
        rig.right.setTuning(tuning);
        rig.builder.hand(9, {40.0f, 200.0f, 0.0f}).fingers(c.fingers);
        rig.step();
        const bool turning = std::string(c.name) == "turning";
        for (int i = 1; i <= 20; ++i)
        {
            rig.builder.after(1000).moveHand(9, c.move);
            if (turning) // 0.01 rad further every frame
                rig.builder.direction(
                    {std::sin(0.01f * float(i)), 0.0f, -std::cos(0.01f * float(i))});
            rig.step();
        }
        EXPECT_EQ(rig.right.getMode(), SS) << c.name;
    }
}

TEST(HandTrackerMode, RequiredFingersLetAHandWithFingersStabilise)
{
    Rig rig;
    rig.options.stabilizationRequiresFingers = true;
    // One extended finger satisfies the requirement.
    test::enterSteering(rig, {40.0f, 200.0f, 0.0f}, 1);
    EXPECT_EQ(rig.right.getMode(), S);
}

TEST(HandTrackerMode, ToggleTimingHonoursHalfASecondAndTheGestureInterval)
{
    struct Case
    {
        float intervalSeconds;
        juce::int64 gapMs;
        int expectedSwitches;
    };
    for (const auto c : {Case{0.5f, 400, 1}, Case{0.5f, 500, 1}, Case{0.5f, 501, 2},
                         Case{1.0f, 800, 1}, Case{1.0f, 1001, 2}})
    {
        Rig rig;
        rig.options.stabilizeTriggerMode = false;
        test::enterSteering(rig);
        // The interval is set in microseconds, while toggle times are in milliseconds.
        rig.right.setMinimalGestureInterval(
            static_cast<juce::int64>(c.intervalSeconds * 1000000.0f));

        int switches = 0;
        // The first toggle goes from steering to trigger; the second counts only when its gap is
        // strictly longer than the interval: 500 ms is refused at 0.5 s, 501 ms passes, and 800 ms
        // is refused at 1 s.
        if (rig.right.toggleMode(rig.builder.build(), wallClock) != 0)
            ++switches;
        EXPECT_EQ(rig.right.getMode(), T);
        if (rig.right.toggleMode(rig.builder.build(), wallClock + c.gapMs) != 0)
            ++switches;
        EXPECT_EQ(switches, c.expectedSwitches) << c.intervalSeconds << " s, " << c.gapMs << " ms";
    }
}

TEST(HandTrackerMode, ToggleGoesThroughTheStabilisationModes)
{
    Rig rig;
    rig.options.stabilizeTriggerMode = true;
    test::enterSteering(rig);
    EXPECT_EQ(rig.right.toggleMode(rig.builder.build(), wallClock), TS);
    EXPECT_EQ(rig.right.getMode(), TS);
    // Ignored during a stabilisation mode, however long ago the last switch was.
    EXPECT_EQ(rig.right.toggleMode(rig.builder.build(), wallClock + 5000), 0);
    EXPECT_EQ(rig.right.getMode(), TS);
    // Four frames 1 ms apart end the trigger stabilisation phase.
    for (int i = 0; i < 4; ++i)
    {
        rig.builder.after(1000);
        rig.step();
    }
    EXPECT_EQ(rig.right.getMode(), T);
    // From trigger, 10 s after the last switch, toggling goes to SteeringStabilization rather than
    // straight to steering.
    EXPECT_EQ(rig.right.toggleMode(rig.builder.build(), wallClock + 10000), SS);
}

TEST(HandTrackerMode, LeavingTriggerModeReleasesTheFingerCountWithTheNamelessCode)
{
    Rig rig;
    test::enterTrigger(rig, {40.0f, 200.0f, 0.0f}, 2);
    rig.right.toggleMode(rig.builder.build(), wallClock);
    EXPECT_EQ(rig.right.getMode(), SS);
    const auto pairs = test::ofCategory(rig.drain(), GestureCategory::fingersSeen);
    const std::vector<test::ProcessorCall> expected = {
        pair(2 | GestureCategory::fingersSeen | GestureFingers::two, 0.0f),
        pair(2 | GestureCategory::fingersSeen | GestureFingers::NoFingerCount, 10.0f)};
    EXPECT_EQ(pairs, expected);
    EXPECT_EQ(rig.right.getFingerCount(), -1);
}

TEST(HandTrackerMode, ReleasingRepositionWhileSteeringRestartsFromTheNewPlaceWithoutReleases)
{
    Rig rig;
    test::enterSteering(rig);
    rig.right.setRepositioning(true);
    EXPECT_TRUE(rig.right.isRepositioning());

    // While repositioning, a 60 mm move toward the screen posts no move code.
    rig.builder.after(1000).moveHand(9, {0.0f, 0.0f, -60.0f});
    rig.step();
    EXPECT_TRUE(test::ofCategory(rig.drain(), GestureCategory::move).empty());

    // Ending repositioning enters SteeringStabilization at once, and one frame 1 ms later is
    // steering again, sooner than the more than 2 ms a claim needs.
    rig.right.setRepositioning(false);
    EXPECT_EQ(rig.right.getMode(), SS);
    rig.builder.after(1000);
    rig.step();
    EXPECT_EQ(rig.right.getMode(), S);
    EXPECT_FALSE(rig.right.isRepositioning());

    const auto pairs = rig.drain();
    const std::vector<test::ProcessorCall> modes = {
        pair(2 | tracking | S, 0.0f), pair(2 | tracking | SS, 10.0f), pair(2 | tracking | SS, 0.0f),
        pair(2 | tracking | S, 10.0f)};
    EXPECT_EQ(test::ofCategory(pairs, tracking), modes);
    // Nothing was released, and the new place is the origin: no movement.
    EXPECT_TRUE(test::ofCategory(pairs, GestureCategory::move).empty());
    EXPECT_EQ(test::countCode(
                  pairs, 2 | GestureCategory::incline | S | GestureDirection::inclineFlat, 0.0f),
              0);
    // The neutral frame of the inclination stays where steering began.
    EXPECT_EQ(rig.right.getNeutralFrame().timestamp(), 1000000);
}

TEST(HandTrackerMode, RepositioningOutsideSteeringIsOnlyRecorded)
{
    Rig rig;
    test::enterTrigger(rig);
    rig.right.setRepositioning(true);
    // Outside steering the flag is stored and read back but changes neither the mode nor the
    // processor.
    EXPECT_TRUE(rig.right.isRepositioning());
    rig.right.setRepositioning(false);
    EXPECT_FALSE(rig.right.isRepositioning());
    EXPECT_EQ(rig.right.getMode(), T);
    EXPECT_TRUE(rig.drain().empty());
}

TEST(HandTrackerMode, RepositioningEndsAStabilisationPhaseAtOnce)
{
    Rig rig;
    rig.options.stabilizeTriggerMode = true;
    rig.builder.hand(9, {40.0f, 200.0f, 0.0f});
    rig.step();
    ASSERT_EQ(rig.right.getMode(), TS);
    // The next frame, only 0.1 ms on and despite 30 mm of motion, ends the phase, and the mode
    // becomes steering rather than trigger.
    rig.right.setRepositioning(true);
    rig.builder.after(100).moveHand(9, {30.0f, 0.0f, 0.0f});
    rig.step();
    EXPECT_EQ(rig.right.getMode(), S);
}

TEST(HandTrackerMode, ActivatingWithoutAHandIsRecordedAndReplacedOnClaim)
{
    Rig rig;
    rig.options.stabilizeTriggerMode = false;
    // An invalid frame means no hand; the mode is still stored and pressed for the left tracker,
    // whose codes carry 1.
    rig.left.activateMode(SS, Leap::Frame(), wallClock);
    EXPECT_EQ(rig.left.getMode(), SS);
    EXPECT_EQ(rig.drain(), std::vector<test::ProcessorCall>{pair(1 | tracking | SS, 10.0f)});

    rig.builder.hand(1, {-40.0f, 200.0f, 0.0f});
    rig.step();
    // On claim the stored mode gives way to the one the settings choose, releasing SS before
    // trigger is pressed.
    EXPECT_EQ(rig.left.getMode(), T);
    const auto modes = test::ofCategory(rig.drain(), tracking);
    EXPECT_EQ(modes, (std::vector<test::ProcessorCall>{pair(1 | tracking | SS, 0.0f),
                                                       pair(1 | tracking | T, 10.0f)}));
}

TEST(HandTrackerMode, LeavingSteeringReleasesEveryOutput)
{
    Rig rig;
    auto tuning = rig.right.getTuning();
    // A zero rest on axis 0 lets the 30 mm move to the right leave a move code pressed for the
    // mode switch to release.
    tuning.axisRest[0] = 0.0f;
    rig.right.setTuning(tuning);
    test::enterSteering(rig);
    rig.builder.after(1000).moveHand(9, {30.0f, 0.0f, 0.0f});
    rig.step();
    rig.drain();

    // Switching to trigger directly releases moveRight with the steering code and clears the
    // stabilised state.
    rig.right.activateMode(T, rig.builder.build(), wallClock);
    const auto pairs = rig.drain();
    EXPECT_TRUE(
        test::hasCode(pairs, 2 | GestureCategory::move | GestureDirection::moveRight, 0.0f));
    EXPECT_EQ(test::ofCategory(pairs, tracking),
              (std::vector<test::ProcessorCall>{pair(2 | tracking | S, 0.0f),
                                                pair(2 | tracking | T, 10.0f)}));
    EXPECT_FALSE(rig.right.isStabilized());
}

} // namespace
} // namespace korvana
