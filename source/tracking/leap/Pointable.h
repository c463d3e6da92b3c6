#pragma once

#include "tracking/leap/FrameData.h"

namespace Leap
{

class Frame;
class Hand;

/** A finger or tool seen in one frame. A default-constructed pointable is
    invalid and answers zeros. */
class Pointable
{
public:
    Pointable() = default;
    Pointable(SharedFrameData frameData, const FrameData::PointableRecord* pointableRecord);

    bool isValid() const noexcept { return record != nullptr; }
    /** The pointable's id, stable while it stays in view; -1 when invalid. */
    std::int32_t id() const noexcept { return record != nullptr ? record->id : -1; }

    Vector tipPosition() const noexcept { return get(&FrameData::PointableRecord::tipPosition); }
    Vector stabilizedTipPosition() const noexcept
    {
        return get(&FrameData::PointableRecord::stabilizedTipPosition);
    }
    /** Unit vector along the pointable, base to tip. */
    Vector direction() const noexcept { return get(&FrameData::PointableRecord::direction); }
    /** Tip velocity in mm/s. */
    Vector tipVelocity() const noexcept { return get(&FrameData::PointableRecord::tipVelocity); }

    float length() const noexcept { return record != nullptr ? record->length : 0.0f; }
    float width() const noexcept { return record != nullptr ? record->width : 0.0f; }
    /** Seconds since this pointable was first seen. */
    float timeVisible() const noexcept { return record != nullptr ? record->timeVisible : 0.0f; }
    bool isExtended() const noexcept { return record != nullptr && record->extended; }
    bool isTool() const noexcept { return record != nullptr && record->tool; }
    bool isFinger() const noexcept { return record != nullptr && !record->tool; }

    /** The hand this pointable belongs to in the same frame (invalid if none). */
    Hand hand() const;
    Frame frame() const;

    bool operator==(const Pointable& other) const noexcept { return record == other.record; }
    bool operator!=(const Pointable& other) const noexcept { return record != other.record; }

    static const Pointable& invalid();

private:
    Vector get(Vector FrameData::PointableRecord::*member) const noexcept
    {
        return record != nullptr ? record->*member : Vector{};
    }

    SharedFrameData data;
    const FrameData::PointableRecord* record = nullptr;
};

/** A finger is a pointable that is not a tool. */
using Finger = Pointable;

} // namespace Leap
