#pragma once

#include "tracking/leap/Vector.h"

#include <array>
#include <cstdint>

namespace Leap
{

/** What a tap must look like beyond a tap detector's thresholds. */
struct TapShape
{
    /** The part of the push, and of the way back, the finger must make on its
        own, relative to the palm. */
    float ownShare = 0.0f;
    /** Cosine of the widest angle between the way back and the reverse of the
        push; -1 lets the tip spring back any way. */
    float reboundAlignment = -1.0f;
    /** Bounds on the cosine of the angle between the push and where the finger
        points: a poke goes along the finger, a finger bending at its knuckle
        moves its tip across it. */
    float minAlongFinger = -1.0f, maxAlongFinger = 1.0f;
};

/** Follows one pointable's movement along one axis (down for key taps, toward the
    screen for screen taps). A tap is a quick push along the axis that springs
    back: within the last HistorySeconds before the turn the tip went at least
    MinDistance along the axis, at MinVelocity or faster at some point, and more
    along the axis than across it; and within HistorySeconds after the turn it
    came back a quarter of the push (at least MinDistance) at MinVelocity. The
    shape can ask more: that the finger made its share of the push and of the
    way back rather than the hand, that it came back the way it went, and how
    the push lies to the finger. A
    finger that merely comes to rest, or drifts back slowly, did not tap. */
class TapDetector
{
public:
    explicit TapDetector(Vector tapAxis = {0.0f, -1.0f, 0.0f}, TapShape tapShape = {}) noexcept
        : axis(tapAxis)
        , shape(tapShape)
    {
    }

    void reset() noexcept;

    /** One sample of the finger. */
    struct Sample
    {
        std::int64_t time = 0;
        Vector tip;
        /** Where the hand is, so that a tap is told from the whole hand moving;
            the tip itself when the hand is unknown. */
        Vector palm;
        /** Where the finger points; zero when unknown. */
        Vector pointing;
    };

    /** True in the frame in which a tap is recognised. */
    bool step(const Sample& sample, float minVelocity, float historySeconds,
              float minDistance) noexcept;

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
    TapShape shape;
    std::array<Sample, capacity> samples{};
    std::size_t next = 0, count = 0;
    std::int64_t lastTapTime = 0;
    /** A push that turned and waits to spring back. */
    bool pending = false;
    float pushAlong = 0.0f, tapDepth = 0.0f, tapPalmDepth = 0.0f;
    std::int64_t tapTurnTime = 0;
    Vector tapPosition, tapDirection;
    std::int64_t tapDuration = 0;
};

} // namespace Leap
