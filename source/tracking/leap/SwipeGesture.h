#pragma once

#include "tracking/leap/Gesture.h"

namespace Leap
{

/** A straight, fast movement of a finger. A view of a Gesture; invalid unless the
    gesture is a swipe. */
class SwipeGesture : public Gesture
{
public:
    SwipeGesture() = default;
    explicit SwipeGesture(const Gesture& gesture);

    static constexpr Type classType() noexcept { return TYPE_SWIPE; }

    /** Unit vector of the swipe's direction. */
    Vector direction() const noexcept { return record != nullptr ? record->direction : Vector{}; }
    Vector position() const noexcept { return record != nullptr ? record->position : Vector{}; }
    Vector startPosition() const noexcept
    {
        return record != nullptr ? record->startPosition : Vector{};
    }
    /** mm/s. */
    float speed() const noexcept { return record != nullptr ? record->speed : 0.0f; }
    /** The finger that swiped. */
    Pointable pointable() const;
};

} // namespace Leap
