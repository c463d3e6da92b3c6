/*
 * For each frame, records the id and first-seen timestamp of every hand and pointable, and works
 * out timeVisible from them unless the frame already has it. Each frame's list replaces the last
 * one, so an id missing from a frame is forgotten.
 */
#include "tracking/leap/TimeVisibleTracker.h"

#include "tracking/leap/Elapsed.h"

namespace Leap
{

TimeVisibleTracker::TimeVisibleTracker()
{
    // All three take turns as the scratch list, so each can hold the longest list.
    hands.reserve(FrameData::maxPointables);
    pointables.reserve(FrameData::maxPointables);
    scratch.reserve(FrameData::maxPointables);
}

std::int64_t TimeVisibleTracker::firstSeenOf(const std::vector<Seen>& previous, std::int32_t id,
                                             std::int64_t now) noexcept
{
    for (const auto& seen : previous)
        if (seen.id == id)
            return seen.firstSeen <= now ? seen.firstSeen : now;
    return now;
}

void TimeVisibleTracker::process(FrameData& frame)
{
    const std::int64_t now = frame.timestamp;
    const bool keep = frame.timeVisibleKnown;

    scratch.clear();
    for (auto& hand : frame.hands)
    {
        const std::int64_t first = firstSeenOf(hands, hand.id, now);
        scratch.push_back({hand.id, first});
        if (!keep)
            hand.timeVisible =
                static_cast<float>(static_cast<double>(elapsed(first, now)) * 1.0e-6);
    }
    // Swapping lets the old list's reserved storage serve as the next scratch list instead of
    // being copied.
    hands.swap(scratch);

    scratch.clear();
    for (auto& pointable : frame.pointables)
    {
        const std::int64_t first = firstSeenOf(pointables, pointable.id, now);
        scratch.push_back({pointable.id, first});
        if (!keep)
            pointable.timeVisible =
                static_cast<float>(static_cast<double>(elapsed(first, now)) * 1.0e-6);
    }
    pointables.swap(scratch);
}

void TimeVisibleTracker::reset()
{
    hands.clear();
    pointables.clear();
}

} // namespace Leap
