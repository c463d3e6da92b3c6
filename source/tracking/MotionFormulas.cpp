/*
 * Pure functions that turn hand measurements into outputs, mostly by subtracting a dead zone
 * (rest) and scaling, plus two range tests for openness.
 */
#include "tracking/MotionFormulas.h"

#include <algorithm>
#include <cmath>

namespace korvana
{
namespace
{
double sign(double v) noexcept
{
    return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
}
} // namespace

double MotionFormulas::height(double y) noexcept
{
    // Example: y 100 gives 30, and any y at or below 70 gives 0.
    return std::max(y - 70.0, 0.0);
}

float MotionFormulas::gamepadOutput(double input, double speed, double rest) noexcept
{
    // Example: input 50, speed 3, rest 10 gives 3*(50-10)/3 = 40. Input 5 lies within rest and
    // gives 0.
    const double raw = speed * (rest > std::abs(input) ? 0.0 : input - sign(input) * rest);
    return static_cast<float>(raw / 3.0);
}

float MotionFormulas::mouseOutput(double input, double speed, double rest) noexcept
{
    const double v = input * speed;
    // Here rest bends the curve instead of cutting it. With speed 10 and input 2, rest 0 gives 200
    // and rest 100 gives 400.
    const double raw = 10.0 * sign(v) * std::pow(std::abs(v) / 10.0, 1.0 + rest / 100.0);
    return static_cast<float>(raw * 10.0);
}

float MotionFormulas::inclineOutput(float delta, float speed, float rest) noexcept
{
    if (rest > std::abs(delta))
        return 0.0f;
    const float s = delta > 0.0f ? 1.0f : (delta < 0.0f ? -1.0f : 0.0f);
    return speed * (delta - s * rest);
}

bool MotionFormulas::isLevelForOpenness(float pitch, float roll) noexcept
{
    return roll >= -0.2f && roll <= 0.6f && pitch >= -0.5f && pitch <= 0.9f;
}

bool MotionFormulas::inOpennessBox(float x, float y, float z) noexcept
{
    return std::abs(x) <= 300.0f && std::abs(y) <= 300.0f && std::abs(z) <= 200.0f;
}

} // namespace korvana
