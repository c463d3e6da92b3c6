#pragma once

#include "tracking/leap/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Leap
{

/** Follows one pointable's straight strokes. A stroke runs from where the tip set
    off until it turns back; it becomes a swipe once it is MinLength long and its
    tip reached MinVelocity somewhere along it. */
class SwipeDetector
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

    /** One sample of the tip; allowStart false keeps a new swipe from starting. */
    Phase step(std::int64_t time, Vector tip, float minLength, float minVelocity,
               bool allowStart) noexcept;

    bool isActive() const noexcept { return active; }
    /** The values of the swipe in progress, or of the one that just stopped. The
        direction is that of the tip's movement just before the swipe was
        recognised. */
    Vector direction() const noexcept { return swipeDirection; }
    Vector startPosition() const noexcept { return swipeStart; }
    Vector currentPosition() const noexcept { return swipePosition; }
    float speed() const noexcept { return currentSpeed; }
    std::int64_t startTime() const noexcept { return swipeStartTime; }

private:
    void remember(std::int64_t time, Vector tip) noexcept;
    Vector recentMovement(std::int64_t now, Vector tip) const noexcept;

    struct Sample
    {
        std::int64_t time;
        Vector tip;
    };
    /** The last few tips of the stroke: a swipe's direction is that of its recent movement. */
    static constexpr std::size_t recentCount = 16;
    std::array<Sample, recentCount> recent{};
    std::size_t recentNext = 0, recentUsed = 0;

    bool hasSample = false;
    bool active = false;
    Vector start, previous;
    Vector swipeDirection, swipeStart, swipePosition;
    std::int64_t strokeStartTime = 0, previousTime = 0, swipeStartTime = 0;
    float peakSpeed = 0.0f, currentSpeed = 0.0f;
};

} // namespace Leap
