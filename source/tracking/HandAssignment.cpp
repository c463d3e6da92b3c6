/*
 * Picks the tracker for a newly seen hand (1 left, 2 right, 0 none) from its palm x, its yaw or
 * which sides already hold hands, and tests the pick-up box.
 */
#include "tracking/HandAssignment.h"

#include <algorithm>
#include <cmath>

namespace korvana
{

int HandAssignment::assign(int rule, float x, float yaw, bool leftHoldsHand,
                           bool rightHoldsHand) noexcept
{
    constexpr int left = 1, right = 2, none = 0;

    switch (rule)
    {
    case smartDexterity:
        if (std::isnan(x) || std::isnan(yaw))
            return none;
        // The yaw needed for left rises with x: yaw -0.3 gives left at x = -150 but right at x =
        // -50, and at x = 50 only a yaw above 0.2 gives left.
        if ((x < -100.0f && yaw >= -0.4f) || (x >= -100.0f && x < 0.0f && yaw >= -0.2f) ||
            (x >= 0.0f && yaw > 0.2f))
            return left;
        return right;
    case firstSeenIsLeft:
        // With both sides holding a hand, none is assigned.
        return !leftHoldsHand ? left : (!rightHoldsHand ? right : none);
    case firstSeenIsRight:
        return !rightHoldsHand ? right : (!leftHoldsHand ? left : none);
    case sideIsOppositeHand:
        if (std::isnan(x))
            return none;
        return x < 0.0f ? right : left;
    case alwaysLeft:
        return left;
    case alwaysRight:
        return right;
    case sideIsHand:
    default:
        if (std::isnan(x))
            return none;
        return x < 0.0f ? left : right;
    }
}

bool HandAssignment::inTrackingBox(float x, float y, float z) noexcept
{
    // Written as positive tests so that a NaN coordinate is never inside.
    return std::abs(x) <= 300.0f && std::max(y - 70.0f, 0.0f) <= 230.0f && std::abs(z) <= 200.0f;
}

} // namespace korvana
