#pragma once

#include "tracking/leap/FrameData.h"

#include <vector>

namespace Leap
{

/** Works out, from successive frames, the velocities and stabilised positions a
    source does not send: the tip velocity of each pointable and the velocity of
    each palm where the frame has none, and the stabilised tip and palm positions
    where it has none. Values the source sent are kept as they are.

    A velocity is the change of position from one frame to the next, steadied by
    a first-order low-pass (velocityTimeConstant): single differences jitter with
    every millimetre of tracking noise, which at 110 frames a second is 110 mm/s.
    A stabilised position follows the position through a low-pass whose cut-off
    rises with the speed (stableCutoff + stableCutoffPerSpeed x speed): steady
    while the hand rests, lagging little while it moves.

    Ids are followed from one frame to the next; an id that misses a frame starts
    again when it returns, with no velocity until its second frame. */
class MotionEstimator
{
public:
    static constexpr double velocityTimeConstant = 0.03; // seconds
    static constexpr double stableCutoff = 1.0;          // Hz
    static constexpr double stableCutoffPerSpeed = 0.01; // Hz per mm/s

    MotionEstimator();

    /** Fills in the records of a new frame in place. */
    void process(FrameData& frame);
    /** Forgets every id (a new connection). */
    void reset();

private:
    struct Track
    {
        std::int32_t id = -1;
        std::int64_t time = 0;
        Vector position;
        Vector velocity;
        Vector stabilised;
        bool seen = false;   // the id was in the frame before
        bool moving = false; // velocity holds a measured value
    };

    /** The id's track from the last frame, or a fresh one. */
    static Track previousOf(const std::vector<Track>& tracks, std::int32_t id) noexcept;
    /** Advances a track to the new position at time now; knownVelocity and
        knownStable are what the source sent, if it did. */
    static void advance(Track& track, std::int64_t now, const Vector& position,
                        const Vector* knownVelocity, const Vector* knownStable) noexcept;

    std::vector<Track> hands, pointables, scratch;
};

} // namespace Leap
