#pragma once

#include "tracking/leap/FrameData.h"

#include <vector>

namespace Leap
{

/** Works out how long each hand and pointable has been visible from the
    timestamp of the frame in which its id was first seen (recorded values are
    unreliable and newer services send none for pointables). An id that misses a
    frame starts again when it returns. */
class TimeVisibleTracker
{
public:
    TimeVisibleTracker();

    /** Updates the records of a new frame in place. */
    void process(FrameData& frame);
    /** Forgets every id (a new connection). */
    void reset();

private:
    struct Seen
    {
        std::int32_t id;
        std::int64_t firstSeen;
    };

    static std::int64_t firstSeenOf(const std::vector<Seen>& previous, std::int32_t id,
                                    std::int64_t now) noexcept;

    std::vector<Seen> hands, pointables, scratch;
};

} // namespace Leap
