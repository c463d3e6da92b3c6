/*
 * Checks the pure helpers behind hand tracking through case tables: HandAssignment's rules for
 * which tracker gets a hand and its tracking box, and MotionFormulas' output curves, height clamp
 * and openness checks. Each row pins a boundary or a NaN input, so these rows fix the exact limits
 * a change must keep.
 */
#include "tracking/HandAssignment.h"
#include "tracking/MotionFormulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvana
{
namespace
{

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

struct AssignCase
{
    // expected is 0 for no tracker, 1 for the left and 2 for the right, matching the hand part of
    // the tracker codes.
    int rule;
    float x, yaw;
    bool leftHolds, rightHolds;
    int expected;
};

TEST(HandTrackerAssignment, RulesPickTheExpectedHand)
{
    // Rule 1 weighs x together with yaw, NaN in either giving 0; rule 2 and any unknown rule send
    // x below 0 left and 0 or more right; rules 3 and 4 look only at which trackers are free, so
    // NaN does not matter; rule 5 mirrors rule 2; rules 6 and 7 pick left and right whatever the
    // inputs.
    const AssignCase cases[] = {
        // smart dexterity
        {1, -50.0f, -0.3f, false, false, 2},
        {1, -150.0f, -0.3f, false, false, 1},
        {1, 150.0f, 0.3f, false, false, 1},
        {1, 150.0f, 0.2f, false, false, 2},
        {1, -150.0f, -0.41f, false, false, 2},
        {1, -100.0f, -0.2f, false, false, 1},
        {1, 0.0f, 0.1f, false, false, 2},
        {1, nan, 0.5f, false, false, 0},
        {1, -150.0f, nan, false, false, 0},
        // side is hand (also the default for unknown rules)
        {2, -0.1f, 0.0f, false, false, 1},
        {2, 0.0f, 0.0f, false, false, 2},
        {2, nan, 0.0f, false, false, 0},
        {0, -10.0f, 0.0f, false, false, 1},
        {8, 10.0f, 0.0f, false, false, 2},
        {-3, nan, 0.0f, false, false, 0},
        // first seen is left
        {3, 100.0f, 0.0f, false, false, 1},
        {3, 100.0f, 0.0f, true, false, 2},
        {3, 100.0f, 0.0f, true, true, 0},
        {3, nan, nan, false, true, 1},
        // first seen is right
        {4, -100.0f, 0.0f, false, false, 2},
        {4, -100.0f, 0.0f, false, true, 1},
        {4, -100.0f, 0.0f, true, true, 0},
        // side is opposite hand
        {5, -1.0f, 0.0f, false, false, 2},
        {5, 0.0f, 0.0f, false, false, 1},
        {5, nan, 0.0f, false, false, 0},
        // always
        {6, 200.0f, nan, false, false, 1},
        {7, -200.0f, nan, false, false, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandAssignment::assign(c.rule, c.x, c.yaw, c.leftHolds, c.rightHolds), c.expected)
            << "rule " << c.rule << " x " << c.x << " yaw " << c.yaw;
}

TEST(HandTrackerAssignment, TrackingBoxLimits)
{
    struct Case
    {
        float x, y, z;
        bool inside;
    };
    // Inclusive limits: x within ±300, y at most 300 with no floor, z at least -200; NaN in any
    // coordinate is outside.
    const Case cases[] = {
        {0, 20, 0, true},        {0, 300, 0, true},   {0, 301, 0, false},
        {0, -500, 0, true},      {300, 100, 0, true}, {-300, 100, 0, true},
        {300.5f, 100, 0, false}, {0, 100, 200, true}, {0, 100, -200.5f, false},
        {nan, 100, 0, false},    {0, nan, 0, false},  {0, 100, nan, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandAssignment::inTrackingBox(c.x, c.y, c.z), c.inside)
            << c.x << ", " << c.y << ", " << c.z;
}

TEST(HandTrackerFormulas, GamepadOutputHasADeadZone)
{
    // Both nonzero rows scale the excess past the dead zone by 2/3: 25 − 10 = 15 gives 10, and 3 −
    // 0 = 3 gives 2; at exactly 10 the output is still 0, and the sign follows the input.
    EXPECT_FLOAT_EQ(MotionFormulas::gamepadOutput(25.0, 2.0, 10.0), 10.0f);
    EXPECT_FLOAT_EQ(MotionFormulas::gamepadOutput(-25.0, 2.0, 10.0), -10.0f);
    EXPECT_FLOAT_EQ(MotionFormulas::gamepadOutput(9.0, 2.0, 10.0), 0.0f);
    EXPECT_FLOAT_EQ(MotionFormulas::gamepadOutput(10.0, 2.0, 10.0), 0.0f);
    EXPECT_FLOAT_EQ(MotionFormulas::gamepadOutput(3.0, 2.0, 0.0), 2.0f);
}

TEST(HandTrackerFormulas, MouseOutputAcceleratesWithTheRest)
{
    // Zero input gives zero even with a rest set, and negative inputs mirror positive ones.
    EXPECT_FLOAT_EQ(MotionFormulas::mouseOutput(1.0, 2.0, 0.0), 20.0f);
    EXPECT_FLOAT_EQ(MotionFormulas::mouseOutput(-1.0, 2.0, 0.0), -20.0f);
    EXPECT_FLOAT_EQ(MotionFormulas::mouseOutput(0.0, 2.0, 50.0), 0.0f);
    // Rest 100 squares: v = 20, 10 * (20 / 10)^2 * 10 = 400.
    EXPECT_FLOAT_EQ(MotionFormulas::mouseOutput(10.0, 2.0, 100.0), 400.0f);
    EXPECT_FLOAT_EQ(MotionFormulas::mouseOutput(-10.0, 2.0, 100.0), -400.0f);
}

TEST(HandTrackerFormulas, HeightClampsBelowSeventyMillimetres)
{
    // 40 and 60 mm give the same clamped result; 170 mm maps to 100.
    EXPECT_DOUBLE_EQ(MotionFormulas::height(40.0) - MotionFormulas::height(60.0), 0.0);
    EXPECT_DOUBLE_EQ(MotionFormulas::height(170.0), 100.0);
}

TEST(HandTrackerFormulas, InclineOutputHasARestZone)
{
    // 0.5 lies within the 0.54 rest and gives 0; past it the output is the excess times the gain:
    // (0.64 − 0.54) × 40 = 4, and 0.1 × 5 = 0.5 with no rest.
    EXPECT_FLOAT_EQ(MotionFormulas::inclineOutput(0.5f, 40.0f, 0.54f), 0.0f);
    EXPECT_NEAR(MotionFormulas::inclineOutput(0.64f, 40.0f, 0.54f), 4.0f, 1e-4f);
    EXPECT_NEAR(MotionFormulas::inclineOutput(-0.64f, 40.0f, 0.54f), -4.0f, 1e-4f);
    EXPECT_NEAR(MotionFormulas::inclineOutput(0.1f, 5.0f, 0.0f), 0.5f, 1e-6f);
}

TEST(HandTrackerFormulas, OpennessNeedsALevelHandInTheBox)
{
    EXPECT_TRUE(MotionFormulas::isLevelForOpenness(0.0f, 0.0f));
    // The second argument passes 0.6 but fails -0.3, so its limits differ by sign; the first
    // passes 0.9 and fails 1.0.
    EXPECT_TRUE(MotionFormulas::isLevelForOpenness(0.9f, 0.6f));
    EXPECT_TRUE(MotionFormulas::isLevelForOpenness(-0.5f, -0.2f));
    EXPECT_FALSE(MotionFormulas::isLevelForOpenness(1.0f, 0.0f));
    EXPECT_FALSE(MotionFormulas::isLevelForOpenness(0.0f, -0.3f));
    EXPECT_FALSE(MotionFormulas::isLevelForOpenness(nan, 0.0f));
    // Unlike the tracking box, the openness box has a floor: y -300 is inside, -301 outside, and z
    // 201 is outside.
    EXPECT_TRUE(MotionFormulas::inOpennessBox(0.0f, -300.0f, 0.0f));
    EXPECT_FALSE(MotionFormulas::inOpennessBox(0.0f, -301.0f, 0.0f));
    EXPECT_FALSE(MotionFormulas::inOpennessBox(0.0f, 0.0f, 201.0f));
}

} // namespace
} // namespace korvana
