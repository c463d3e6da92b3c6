#pragma once

namespace korvana
{

/** The arithmetic that turns displacements and angles into output magnitudes;
    kept apart from the trackers so that each formula can be checked alone. */
class MotionFormulas
{
public:
    /** Height above the device with everything below 70 mm counting as 70 mm. */
    static double height(double y) noexcept;

    /** Joystick style: speed times the input beyond the dead zone, over 3. */
    static float gamepadOutput(double input, double speed, double rest) noexcept;

    /** Mouse style: 10 * sign(v) * (|v| / 10)^(1 + rest / 100) * 10 with v = input * speed. */
    static float mouseOutput(double input, double speed, double rest) noexcept;

    /** speed * (0 inside the rest zone, else the angle beyond it). */
    static float inclineOutput(float delta, float speed, float rest) noexcept;

    /** True for a hand level enough to judge its openness. */
    static bool isLevelForOpenness(float pitch, float roll) noexcept;

    /** True when a palm lies where openness is judged: |x|, |y| <= 300, |z| <= 200. */
    static bool inOpennessBox(float x, float y, float z) noexcept;
};

} // namespace korvana
