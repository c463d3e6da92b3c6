/*
 * Drives a HandTrackerRig with built frames and checks how the trackers claim and let go of hands:
 * which tracker takes a new hand, the mode it starts in, the order of codes posted to the
 * processor, the tracking box, the rule for losing a hand, and that invalid frames change nothing.
 * Each test steps the rig, reads tracker state, then drains the recorded processor calls.
 * Right-tracker codes carry 2; a value of 10 presses a code, 0 releases it, and presence reads 1
 * while a hand is held.
 */
#include "HandTrackerRig.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvana
{
namespace
{
using test::pair;
using Rig = test::HandTrackerRig;

constexpr int presence = GestureCategory::presence;
constexpr int tracking = GestureCategory::tracking;
constexpr int fingersSeen = GestureCategory::fingersSeen;

class HandTrackerClaim : public ::testing::Test
{
protected:
    // Without trigger stabilisation a claim goes straight to TriggerMode, which the code sequences
    // below rely on.
    void SetUp() override { rig.options.stabilizeTriggerMode = false; }
    Rig rig;
};

TEST_F(HandTrackerClaim, ClaimingPostsSeenThenTriggerModeThenTheFingerCount)
{
    rig.builder.hand(7, {50.0f, 200.0f, 0.0f}).fingers(2);
    rig.step();

    EXPECT_EQ(rig.right.getTrackedHandId(), 7);
    EXPECT_EQ(rig.left.getTrackedHandId(), -1);
    EXPECT_EQ(rig.right.getMode(), GestureMode::TriggerMode);
    // The order is fixed: presence, then the mode press, then NoFingerCount released before the
    // two-finger count is pressed.
    const std::vector<test::ProcessorCall> expected = {
        pair(2 | presence, 1.0f),
        pair(2 | tracking | GestureMode::TriggerMode, 10.0f),
        pair(2 | fingersSeen | GestureFingers::NoFingerCount, 0.0f),
        pair(2 | fingersSeen | GestureFingers::two, 10.0f),
    };
    EXPECT_EQ(rig.drain(), expected);
}

TEST_F(HandTrackerClaim, InitialModeFollowsTheSettings)
{
    struct Case
    {
        bool defaultToTrigger, stabilizeTrigger;
        int expected;
    };
    // Trigger stabilisation matters only when the tuning defaults to trigger mode; with steering
    // as the default both settings give SteeringStabilization.
    for (const auto c : {Case{false, false, GestureMode::SteeringStabilization},
                         Case{false, true, GestureMode::SteeringStabilization},
                         Case{true, true, GestureMode::TriggerStabilization},
                         Case{true, false, GestureMode::TriggerMode}})
    {
        // A fresh rig per case keeps one case's claim from leaking into the next.
        Rig r;
        r.options.stabilizeTriggerMode = c.stabilizeTrigger;
        TrackerTuning tuning;
        tuning.defaultToTriggerMode = c.defaultToTrigger;
        r.right.setTuning(tuning);
        r.builder.hand(3, {20.0f, 150.0f, 0.0f});
        r.step();
        EXPECT_EQ(r.right.getMode(), c.expected) << c.defaultToTrigger << c.stabilizeTrigger;
    }
}

TEST_F(HandTrackerClaim, TrackingBoxDecidesWhetherAHandIsPickedUp)
{
    struct Case
    {
        Leap::Vector palm;
        bool claimed;
    };
    // Limits: y 300 is inside and 301 outside, a low y such as -80 still counts, x 301 and z -201
    // fall out, and a NaN x is outside.
    const Case cases[] = {
        {{10, 20, 0}, true},
        {{10, 300, 0}, true},
        {{10, 301, 0}, false},
        {{10, -80, 0}, true},
        {{301, 100, 0}, false},
        {{10, 100, -201}, false},
        {{std::numeric_limits<float>::quiet_NaN(), 100, 0}, false},
    };
    for (const auto& c : cases)
    {
        Rig r;
        r.options.dexterityDetection = 7; // always right, so only the box decides
        r.builder.hand(4, c.palm);
        r.step();
        EXPECT_EQ(r.right.holdsHand(), c.claimed)
            << c.palm.x << ", " << c.palm.y << ", " << c.palm.z;
        // Nothing at all is posted for a hand outside the box.
        EXPECT_EQ(r.drain().empty(), !c.claimed);
    }
}

TEST_F(HandTrackerClaim, FirstSeenRuleSplitsTwoNewHandsInOneFrame)
{
    // Rule 3 gives a new hand to a free left tracker: the left pass claims hand 11, and hand 12,
    // seen with the left tracker holding, goes right.
    rig.options.dexterityDetection = 3;
    rig.builder.hand(11, {100.0f, 200.0f, 0.0f}).hand(12, {-100.0f, 200.0f, 0.0f});
    rig.step();
    EXPECT_EQ(rig.left.getTrackedHandId(), 11);
    EXPECT_EQ(rig.right.getTrackedHandId(), 12);
}

TEST_F(HandTrackerClaim, FirstSeenRightRuleGivesTheFirstHandToTheRightTracker)
{
    rig.options.dexterityDetection = 4;
    rig.builder.hand(11, {-100.0f, 200.0f, 0.0f}).hand(12, {100.0f, 200.0f, 0.0f});
    rig.step();
    // The left tracker's pass sees the right tracker free, so hand 11 is not its.
    EXPECT_EQ(rig.left.getTrackedHandId(), -1);
    EXPECT_EQ(rig.right.getTrackedHandId(), 11);

    // Now the right tracker holds 11, so rule 4 gives hand 12 to the left.
    rig.builder.after(10000);
    rig.step();
    EXPECT_EQ(rig.left.getTrackedHandId(), 12);
}

TEST_F(HandTrackerClaim, AClaimedHandStaysWithItsTrackerAndAThirdHandIsIgnored)
{
    rig.builder.hand(1, {-50.0f, 200.0f, 0.0f}).hand(2, {60.0f, 200.0f, 0.0f});
    rig.step();
    ASSERT_EQ(rig.left.getTrackedHandId(), 1);
    ASSERT_EQ(rig.right.getTrackedHandId(), 2);
    rig.drain();

    // Hand 1 crosses to the right side and a third hand appears.
    rig.builder.after(10000).moveHand(1, {150.0f, 0.0f, 0.0f}).hand(3, {-80.0f, 200.0f, 0.0f});
    rig.step();
    // A claimed hand stays with its tracker whichever side it moves to, and with both trackers
    // busy hand 3 is claimed by neither.
    EXPECT_EQ(rig.left.getTrackedHandId(), 1);
    EXPECT_EQ(rig.right.getTrackedHandId(), 2);
    EXPECT_TRUE(test::ofCategory(rig.drain(), presence).empty());
}

TEST_F(HandTrackerClaim, AHandIsLostOnlyByALaterFrameMoreThanATenthOfASecondOn)
{
    rig.builder.at(1000000).hand(5, {30.0f, 200.0f, 0.0f});
    rig.step();
    rig.drain();

    // Exactly 100 ms after the last sighting the hand is still held and nothing is posted.
    rig.builder.removeHand(5).at(1100000);
    rig.step();
    EXPECT_EQ(rig.right.getTrackedHandId(), 5);
    EXPECT_TRUE(rig.drain().empty());

    // One microsecond later the hand is lost and the mode drops to 0.
    rig.builder.at(1100001);
    rig.step();
    EXPECT_EQ(rig.right.getTrackedHandId(), -1);
    EXPECT_EQ(rig.right.getMode(), 0);
    const auto pairs = rig.drain();
    EXPECT_TRUE(test::hasCode(pairs, 2 | presence, 0.0f));
    EXPECT_TRUE(test::hasCode(pairs, 2 | tracking | GestureMode::TriggerMode, 0.0f));
    EXPECT_TRUE(test::hasCode(pairs, 2 | tracking, 10.0f)); // the "gone" code
    EXPECT_TRUE(test::hasCode(pairs, 2 | fingersSeen | GestureFingers::NoFingerCount, 10.0f));

    // The tracker is free again and claims the next hand.
    rig.builder.after(10000).hand(6, {30.0f, 200.0f, 0.0f});
    rig.step();
    EXPECT_EQ(rig.right.getTrackedHandId(), 6);
}

TEST_F(HandTrackerClaim, InvalidFramesChangeNothing)
{
    rig.builder.hand(5, {30.0f, 200.0f, 0.0f});
    rig.step();
    rig.drain();
    // A default-constructed frame is invalid; the held hand stays claimed although the frame has
    // no hands.
    rig.feed(Leap::Frame());
    EXPECT_EQ(rig.right.getTrackedHandId(), 5);
    EXPECT_TRUE(rig.drain().empty());
}

} // namespace
} // namespace korvana
