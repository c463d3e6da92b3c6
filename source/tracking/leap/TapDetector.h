#pragma once

#include "tracking/leap/Vector.h"

#include <array>
#include <cstdint>

namespace Leap
{

/** Follows one pointable's movement along one axis (down for key taps, toward the
    screen for screen taps). A tap is a quick push along the axis that turns back:
    within the last HistorySeconds before the turn the tip went at least
    MinDistance along the axis, at MinVelocity or faster at some point, and more
    along the axis than across it. */
class TapDetector
{
public:
    explicit TapDetector(Vector tapAxis = {0.0f, -1.0f, 0.0f}) noexcept
        : axis(tapAxis)
    {
    }

    void reset() noexcept;

    /** True in the frame in which a tap is recognised. */
    bool step(std::int64_t time, Vector tip, float minVelocity, float historySeconds,
              float minDistance) noexcept;

    /** Where the tap turned back, its direction and how long the push took. */
    Vector position() const noexcept { return tapPosition; }
    Vector direction() const noexcept { return tapDirection; }
    std::int64_t duration() const noexcept { return tapDuration; }

private:
    struct Sample
    {
        std::int64_t time;
        Vector tip;
    };

    static constexpr std::size_t capacity = 64;

    const Sample& sampleBack(std::size_t age) const noexcept
    {
        return samples[(next + capacity - 1 - age) % capacity];
    }
    bool evaluate(float minVelocity, float historySeconds, float minDistance) noexcept;

    Vector axis;
    std::array<Sample, capacity> samples{};
    std::size_t next = 0, count = 0;
    std::int64_t lastTapTime = 0;
    Vector tapPosition, tapDirection;
    std::int64_t tapDuration = 0;
};

} // namespace Leap
