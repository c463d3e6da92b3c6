#pragma once

#include "tracking/leap/RecogniserTuning.h"
#include "tracking/leap/Vector.h"

#include <array>
#include <cstdint>

namespace Leap
{

/** Follows one pointable's movement along one axis (down for key taps, toward the
    screen for screen taps). A tap is a quick push along the axis that springs
    back: within the last HistorySeconds before the turn the tip went at least
    MinDistance along the axis, at MinVelocity or faster at some point, and more
    along the axis than across it, also over the last part of the way (it lands
    going along the axis); and within HistorySeconds after the turn it came back
    part of the push (at least MinDistance) at MinVelocity. A finger that merely
    comes to rest, or drifts back slowly, did not tap. The push may be the
    finger's own or the whole hand's, and may end a longer stroke: what counts
    is that the tip turns back. */
class TapDetector
{
public:
    explicit TapDetector(Vector tapAxis = {0.0f, -1.0f, 0.0f}) noexcept
        : axis(tapAxis)
    {
    }

    void reset() noexcept;

    /** One sample of the finger. */
    struct Sample
    {
        std::int64_t time = 0;
        Vector tip;
    };

    /** True in the frame in which a tap is recognised. tuning: how fast the tip
        must flick and how far it must come back. */
    bool step(const Sample& sample, float minVelocity, float historySeconds, float minDistance,
              const RecogniserTuning& tuning) noexcept;

    /** Where the tap turned back, its direction and how long the push took. */
    Vector position() const noexcept { return tapPosition; }
    Vector direction() const noexcept { return tapDirection; }
    std::int64_t duration() const noexcept { return tapDuration; }

private:
    static constexpr std::size_t capacity = 64;

    const Sample& sampleBack(std::size_t age) const noexcept
    {
        return samples[(next + capacity - 1 - age) % capacity];
    }
    bool evaluate(float minVelocity, float historySeconds, float minDistance) noexcept;
    bool sprangBack(float minVelocity, float historySeconds, float minDistance) noexcept;

    Vector axis;
    std::array<Sample, capacity> samples{};
    std::size_t next = 0, count = 0;
    std::int64_t lastTapTime = 0;
    float flickSpeed = 0.0f, returnShare = 0.0f, landingShare = 0.0f;
    /** A push that turned and waits to spring back. */
    bool pending = false;
    float pushAlong = 0.0f, tapDepth = 0.0f;
    std::int64_t tapTurnTime = 0;
    Vector tapPosition, tapDirection;
    std::int64_t tapDuration = 0;
};

} // namespace Leap
