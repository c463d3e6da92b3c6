#pragma once

#include "tracking/leap/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Leap
{

/** Follows one pointable's turning. The direction of the tip's movement is
    tracked frame by frame; steady turning one way adds up to an arc, and once
    the arc reaches MinArc on a path of at least MinRadius the movement is a
    circle. A sudden turn, turning the other way, or the tip coming to rest ends
    it. */
class CircleDetector
{
public:
    enum class Phase
    {
        none,
        start,
        update,
        stop
    };

    void reset() noexcept;

    Phase step(std::int64_t time, Vector tip, float minRadius, float minArc) noexcept;

    bool isActive() const noexcept { return active; }
    /** Unit normal by the right-hand rule: along the finger for clockwise turning
        as the user sees it. */
    Vector normal() const noexcept { return reported.normal; }
    Vector center() const noexcept { return reported.center; }
    float radius() const noexcept { return reported.radius; }
    /** Completed turns. */
    float progress() const noexcept { return reported.progress; }
    std::int64_t startTime() const noexcept { return reported.startTime; }

private:
    /** The values of the circle in progress, or of the one that just stopped. */
    struct Values
    {
        Vector normal, center;
        float radius = 0.0f, progress = 0.0f;
        std::int64_t startTime = 0;
    };

    Phase report(Phase phase) noexcept;
    float currentRadius() const noexcept;
    void restart(std::int64_t time, Vector tip) noexcept;
    void remember(Vector tip) noexcept;
    /** True when the tips of the arc lie roughly on a circle rather than on a
        long, thin loop (a waving finger turning at each end). */
    bool isRound() const noexcept;

    static constexpr std::size_t pathCapacity = 128;
    std::array<Vector, pathCapacity> path{};
    std::size_t pathNext = 0, pathUsed = 0;

    bool hasSample = false;
    bool hasTangent = false;
    bool active = false;
    Vector previous, tangent, axis, positionSum;
    std::int64_t previousTime = 0, arcStartTime = 0, lastMoveTime = 0;
    float arc = 0.0f, maxArc = 0.0f, pathLength = 0.0f;
    int samples = 0;
    Values reported;
};

} // namespace Leap
