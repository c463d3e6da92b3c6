#pragma once

#include "tracking/leap/Gesture.h"

namespace Leap
{

/** A finger tracing a circle. A view of a Gesture; invalid unless the gesture is
    a circle. */
class CircleGesture : public Gesture
{
public:
    CircleGesture() = default;
    explicit CircleGesture(const Gesture& gesture);

    static constexpr Type classType() noexcept { return TYPE_CIRCLE; }

    /** Unit normal of the circle's plane. The finger runs clockwise when the
        angle between its direction and the normal is at most pi/2. */
    Vector normal() const noexcept { return record != nullptr ? record->normal : Vector{}; }
    Vector center() const noexcept { return record != nullptr ? record->center : Vector{}; }
    float radius() const noexcept { return record != nullptr ? record->radius : 0.0f; }
    /** Completed revolutions (turns) so far. */
    float progress() const noexcept { return record != nullptr ? record->progress : 0.0f; }
    /** The finger that traced the circle. */
    Pointable pointable() const;
};

} // namespace Leap
