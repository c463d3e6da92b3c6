/*
 * Checks Leap::Vector's arithmetic, normalisation, angle, validity and pitch/yaw conventions
 * against hand-worked values, each test building its vectors directly.
 */
#include "tracking/leap/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Leap::Vector;

namespace
{
// Pi to float precision. The 1e-3 and 1e-6 tolerances below absorb the rounding.
constexpr float pi = 3.14159265f;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST(LeapVectorTest, NormalizedIsUnitLengthAndZeroStaysZero)
{
    // (3, 0, -4) has magnitude 5, so dividing by it gives (0.6, 0, -0.8).
    const Vector n = Vector(3.0f, 0.0f, -4.0f).normalized();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, -0.8f);
    EXPECT_FLOAT_EQ(n.magnitude(), 1.0f);
    // Normalising the zero vector returns the zero vector rather than the result of 0/0.
    EXPECT_EQ(Vector().normalized(), Vector());
}

TEST(LeapVectorTest, AngleToFollowsTheDefinition)
{
    struct Case
    {
        Vector a, b;
        float expected;
    };
    // Each case gives the expected angle between a and b in radians. A zero-length vector on
    // either side gives 0, and a difference in length alone changes nothing.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, pi / 2},
        {{1, 0, 0}, {-2, 0, 0}, pi},
        {{0, 0, 5}, {0, 0, 0.1f}, 0.0f},
        {{1, 1, 0}, {1, 0, 0}, pi / 4},
        {{0, 0, 0}, {1, 0, 0}, 0.0f}, // zero length: 0
        {{1, 0, 0}, {0, 0, 0}, 0.0f},
        // Nearly parallel vectors whose cosine rounds above 1 must not give NaN.
        {{0.577350f, 0.577350f, 0.577350f}, {0.577351f, 0.577351f, 0.577351f}, 0.0f},
    };
    for (const auto& c : cases)
    {
        const float angle = c.a.angleTo(c.b);
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, c.expected, 1e-3f) << c.a.x << "," << c.a.y << "," << c.a.z;
    }
}

TEST(LeapVectorTest, AngleWithNaNIsZeroNotNaN)
{
    // A NaN component makes the angle 0 and makes isValid false.
    EXPECT_EQ(Vector(notANumber, 0, 0).angleTo({1, 0, 0}), 0.0f);
    EXPECT_FALSE(Vector(notANumber, 0, 0).isValid());
    EXPECT_TRUE(Vector(1, 2, 3).isValid());
}

TEST(LeapVectorTest, ArithmeticAndAngles)
{
    const Vector a(1, 2, 3), b(4, 5, 6);
    EXPECT_EQ(a + b, Vector(5, 7, 9));
    EXPECT_EQ(b - a, Vector(3, 3, 3));
    EXPECT_EQ(a * 2.0f, Vector(2, 4, 6));
    EXPECT_EQ(2.0f * a, Vector(2, 4, 6));
    EXPECT_EQ(-a, Vector(-1, -2, -3));
    EXPECT_FLOAT_EQ(a.dot(b), 32.0f);
    // x cross y gives z, the right-handed convention.
    EXPECT_EQ(Vector::xAxis().cross(Vector::yAxis()), Vector::zAxis());
    // A 3-4-5 triangle gives a distance of exactly 5.
    EXPECT_FLOAT_EQ(Vector(0, 0, 0).distanceTo({3, 4, 0}), 5.0f);
    // Pitch and yaw as the trackers use them: fingers up, fingers to the right.
    EXPECT_NEAR(Vector(0, 1, 0).pitch(), pi / 2, 1e-6f);
    // The yaw of +x is +pi/2 and the yaw of -z is 0, so yaw is measured from -z turning toward +x.
    EXPECT_NEAR(Vector(1, 0, 0).yaw(), pi / 2, 1e-6f);
    EXPECT_NEAR(Vector(0, 0, -1).yaw(), 0.0f, 1e-6f);
}
