#pragma once

namespace korvana
{

/** Decides which tracker a newly seen hand belongs to, by the user's chosen
    hand-assignment rule (the dexterityDetection preference, 1 to 7). */
class HandAssignment
{
public:
    enum Rule
    {
        smartDexterity = 1,
        sideIsHand = 2,
        firstSeenIsLeft = 3,
        firstSeenIsRight = 4,
        sideIsOppositeHand = 5,
        alwaysLeft = 6,
        alwaysRight = 7
    };

    /** The hand value (1 left, 2 right) or 0 for none. x is the palm x in mm,
        yaw the hand's yaw in radians; a NaN in either assigns no hand under the
        rules that look at them. Unknown rules behave like sideIsHand. */
    static int assign(int rule, float x, float yaw, bool leftHoldsHand,
                      bool rightHoldsHand) noexcept;

    /** True when a palm position lies where hands are picked up: |x| <= 300,
        y <= 300 (no lower limit), |z| <= 200, all in millimetres. */
    static bool inTrackingBox(float x, float y, float z) noexcept;
};

} // namespace korvana
