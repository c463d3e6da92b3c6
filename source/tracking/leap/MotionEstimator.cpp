/*
 * Fills in velocities and stabilised positions for a frame's hands and then its pointables. Each
 * record's id is matched to its track from the previous frame, the track is advanced, and its
 * values are written back into the record. The advanced tracks are collected in scratch, which is
 * then swapped in, so only the ids of the current frame are kept for the next one.
 */
#include "tracking/leap/MotionEstimator.h"

#include "tracking/leap/Elapsed.h"

#include <cmath>

namespace Leap
{

namespace
{
// Turns a cut-off in Hz into the angular rate the low-pass needs.
constexpr double twoPi = 6.283185307179586;
} // namespace

MotionEstimator::MotionEstimator()
{
    // All three take turns as the scratch list, so each can hold the longest list.
    hands.reserve(FrameData::maxPointables);
    pointables.reserve(FrameData::maxPointables);
    scratch.reserve(FrameData::maxPointables);
}

MotionEstimator::Track MotionEstimator::previousOf(const std::vector<Track>& tracks,
                                                   std::int32_t id) noexcept
{
    // A linear search over the previous frame's tracks; an unknown id gets a fresh track with seen
    // false.
    for (const auto& track : tracks)
        if (track.id == id)
            return track;
    Track fresh;
    fresh.id = id;
    return fresh;
}

void MotionEstimator::advance(Track& track, std::int64_t now, const Vector& position,
                              const Vector* knownVelocity, const Vector* knownStable) noexcept
{
    const bool fresh = !track.seen;
    // Timestamps are in microseconds and dt is in seconds, zero for a fresh track. At 110 frames a
    // second, dt is about 0.00909.
    const double dt = fresh ? 0.0 : static_cast<double>(elapsed(track.time, now)) * 1.0e-6;

    // A velocity sent by the source is taken as it stands and marks the track moving, so later
    // derived velocities are smoothed from it.
    if (knownVelocity != nullptr)
    {
        track.velocity = *knownVelocity;
        track.moving = true;
    }
    else if (dt > 0.0)
    {
        const Vector step = (position - track.position) / static_cast<float>(dt);
        // The first measured step is taken unfiltered. Later steps blend with a = 1 -
        // exp(-dt/0.03), which is about 0.26 at dt 0.00909. When dt is not positive, the velocity
        // is left unchanged.
        if (!track.moving)
            track.velocity = step;
        else
        {
            const auto a = static_cast<float>(1.0 - std::exp(-dt / velocityTimeConstant));
            track.velocity += (step - track.velocity) * a;
        }
        track.moving = true;
    }

    if (knownStable != nullptr)
        track.stabilised = *knownStable;
    else if (fresh)
        track.stabilised = position;
    else if (dt > 0.0)
    {
        // The cut-off rises with speed: at 100 mm/s it is 1 + 0.01·100 = 2 Hz, and at dt 0.00909
        // that gives a ≈ 0.108.
        const double cutoff =
            stableCutoff + stableCutoffPerSpeed * static_cast<double>(track.velocity.magnitude());
        const auto a = static_cast<float>(1.0 - std::exp(-twoPi * cutoff * dt));
        track.stabilised += (position - track.stabilised) * a;
    }

    // Stored even when dt is zero, so the next step is measured from this frame.
    track.time = now;
    track.position = position;
    track.seen = true;
}

void MotionEstimator::process(FrameData& frame)
{
    const std::int64_t now = frame.timestamp;

    scratch.clear();
    for (auto& hand : frame.hands)
    {
        Track track = previousOf(hands, hand.id);
        advance(track, now, hand.palmPosition, hand.hasPalmVelocity ? &hand.palmVelocity : nullptr,
                hand.hasStabilizedPosition ? &hand.stabilizedPalmPosition : nullptr);
        hand.palmVelocity = track.velocity;
        hand.stabilizedPalmPosition = track.stabilised;
        scratch.push_back(track);
    }
    // The swap keeps only ids seen in this frame, so an id that misses a frame starts afresh.
    // Swapping also keeps the capacity reserved in the constructor.
    hands.swap(scratch);

    scratch.clear();
    for (auto& pointable : frame.pointables)
    {
        Track track = previousOf(pointables, pointable.id);
        advance(track, now, pointable.tipPosition,
                pointable.hasTipVelocity ? &pointable.tipVelocity : nullptr,
                pointable.hasStabilizedPosition ? &pointable.stabilizedTipPosition : nullptr);
        pointable.tipVelocity = track.velocity;
        pointable.stabilizedTipPosition = track.stabilised;
        scratch.push_back(track);
    }
    pointables.swap(scratch);
}

void MotionEstimator::reset()
{
    hands.clear();
    pointables.clear();
}

} // namespace Leap
