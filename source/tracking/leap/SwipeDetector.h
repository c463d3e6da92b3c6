#pragma once

#include "tracking/leap/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Leap
{

/** Follows one pointable's straight strokes. A stroke runs from where the tip
    last turned or hesitated until it turns back or comes to rest. It becomes a
    swipe once the tip has travelled MinLength along it, has kept up MinVelocity
    along it for a moment, and has kept to a nearly straight line.

    Length is the distance the tip travelled since the stroke began, as the
    tracking service measures it, not the straight distance between the ends.
    Speed is the tracker's own smoothed tip velocity when the frames carry one,
    else the tip's speed over the last few hundredths of a second; a single
    frame's jump in position is tracking noise, not speed. A stroke whose tip
    slows down clearly before it ever reached MinVelocity was a hesitation: the
    swipe, if any, begins where the tip set off again, so that a slow approach
    does not lend its length to the quick movement after it. */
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

    /** One sample of the pointable. */
    struct Sample
    {
        std::int64_t time = 0;
        Vector tip;
        /** The tracker's tip velocity; zero when the source has none. */
        Vector velocity;
        /** False keeps a swipe from starting in this sample (a curled finger, a
            hand the tracker is unsure of). */
        bool mayStart = true;
        /** True while the hand is circling: the stroke under way is part of the
            circle and never becomes a swipe. */
        bool handCircling = false;
    };

    void reset() noexcept;

    Phase step(const Sample& sample, float minLength, float minVelocity) noexcept;

    bool isActive() const noexcept { return active; }
    /** The values of the swipe in progress, or of the one that just stopped. The
        direction is that of the tip's movement just before the swipe was
        recognised. */
    Vector direction() const noexcept { return swipeDirection; }
    Vector startPosition() const noexcept { return swipeStart; }
    Vector currentPosition() const noexcept { return swipePosition; }
    /** The tip's current speed (mm/s). */
    float speed() const noexcept { return currentSpeed; }
    std::int64_t startTime() const noexcept { return swipeStartTime; }

    /** Shortest stroke straightness: the distance between a stroke's ends over the
        length travelled. Below it the tip went round a bend (about 80 degrees). */
    static constexpr float minStraightness = 0.9f;
    /** How much a tip may slow down before reaching MinVelocity without the
        stroke starting over. */
    static constexpr float hesitation = 0.05f;

private:
    struct Recent
    {
        std::int64_t time;
        Vector tip;
    };

    void remember(std::int64_t time, Vector tip) noexcept;
    /** Where the tip was about window microseconds before now (the oldest sample
        remembered within that time), and when. */
    const Recent& recentBack(std::int64_t now, std::int64_t window) const noexcept;
    float speedOf(const Sample& sample) const noexcept;
    void restart(bool keepSpeed) noexcept;

    /** The last few tips: speed without velocities, and the swipe's direction. */
    static constexpr std::size_t recentCount = 16;
    std::array<Recent, recentCount> recent{};
    std::size_t recentNext = 0, recentUsed = 0;

    bool hasSample = false;
    bool active = false;
    bool spoiled = false;
    Vector start, previous;
    Vector swipeDirection, swipeStart, swipePosition;
    std::int64_t strokeStartTime = 0, previousTime = 0, swipeStartTime = 0;
    /** Since when the tip has gone at least MinVelocity (-1: it does not now). */
    std::int64_t fastSince = -1;
    /** The tip kept MinVelocity up long enough in this stroke. */
    bool fastEnough = false;
    float travelled = 0.0f, peakSpeed = 0.0f, currentSpeed = 0.0f;
};

} // namespace Leap
