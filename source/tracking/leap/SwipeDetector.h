#pragma once

#include "tracking/leap/RecogniserTuning.h"
#include "tracking/leap/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Leap
{

/** Follows one pointable's straight strokes. A stroke runs from where the tip
    set off (from rest, or from where it last turned back) until it turns back,
    comes to rest or heads off across its line. It is a swipe once it is
    MinLength long from where it set off, has kept to a nearly straight line and
    the tip has gone at least MinVelocity along it; a stroke that bends away
    from its line before that starts over where it bent. A swipe stays one until
    the stroke ends, also if it curves a little as it slows down.

    Only tip positions and their times are read: speeds come from the positions
    themselves, measured over a few hundredths of a second so that the tracker's
    jitter from one frame to the next is not taken for speed. */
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
        /** False keeps a swipe from starting in this sample (a curled finger). */
        bool mayStart = true;
    };

    void reset() noexcept;

    /** tuning gives the stroke's shape: how straight it keeps, when the tip is at
        rest and when it heads off. */
    Phase step(const Sample& sample, float minLength, float minVelocity,
               const RecogniserTuning& tuning) noexcept;

    bool isActive() const noexcept { return active; }
    /** The values of the swipe in progress, or of the one that just stopped. The
        direction is that of the stroke from where it set off. */
    Vector direction() const noexcept { return swipeDirection; }
    Vector startPosition() const noexcept { return swipeStart; }
    Vector currentPosition() const noexcept { return swipePosition; }
    /** The tip's current speed along the stroke (mm/s). */
    float speed() const noexcept { return currentSpeed; }
    std::int64_t startTime() const noexcept { return swipeStartTime; }

private:
    struct Recent
    {
        std::int64_t time;
        Vector tip;
    };

    void remember(std::int64_t time, Vector tip) noexcept;
    /** The tip's velocity over the last few hundredths of a second. */
    Vector recentVelocity(std::int64_t now, Vector tip) const noexcept;
    void restart(std::int64_t time, Vector tip) noexcept;

    static constexpr std::size_t recentCount = 16;
    std::array<Recent, recentCount> recent{};
    std::size_t recentNext = 0, recentUsed = 0;

    bool hasSample = false;
    bool active = false;
    /** The tip is moving: a stroke is under way from start. */
    bool moving = false;
    /** The tip went MinVelocity along the stroke at some point. */
    bool fast = false;
    Vector start, previous;
    std::int64_t strokeStartTime = 0, previousTime = 0;
    /** The swipe in progress, or the one that stopped last. */
    Vector swipeStart, swipePosition, swipeDirection;
    std::int64_t swipeStartTime = 0;
    float travelled = 0.0f, currentSpeed = 0.0f;
};

} // namespace Leap
