#pragma once

#include "tracking/leap/PointableList.h"

namespace Leap
{

class Frame;

/** A hand seen in one frame. A default-constructed hand is invalid and answers zeros. */
class Hand
{
public:
    Hand() = default;
    Hand(SharedFrameData frameData, const FrameData::HandRecord* handRecord);

    bool isValid() const noexcept { return record != nullptr; }
    /** The hand's id, stable while it stays in view; -1 when invalid. */
    std::int32_t id() const noexcept { return record != nullptr ? record->id : -1; }
    bool isLeft() const noexcept { return record != nullptr && record->isLeft; }
    bool isRight() const noexcept { return record != nullptr && !record->isLeft; }

    Vector palmPosition() const noexcept { return get(&FrameData::HandRecord::palmPosition); }
    Vector stabilizedPalmPosition() const noexcept
    {
        return get(&FrameData::HandRecord::stabilizedPalmPosition);
    }
    /** Unit vector pointing out of the palm (down for a flat hand). */
    Vector palmNormal() const noexcept { return get(&FrameData::HandRecord::palmNormal); }
    /** Unit vector from the palm toward the fingers. */
    Vector direction() const noexcept { return get(&FrameData::HandRecord::direction); }
    Vector palmVelocity() const noexcept { return get(&FrameData::HandRecord::palmVelocity); }
    Vector sphereCenter() const noexcept { return get(&FrameData::HandRecord::sphereCenter); }
    float sphereRadius() const noexcept { return record != nullptr ? record->sphereRadius : 0.0f; }
    float timeVisible() const noexcept { return record != nullptr ? record->timeVisible : 0.0f; }
    float confidence() const noexcept { return record != nullptr ? record->confidence : 0.0f; }
    float grabStrength() const noexcept { return record != nullptr ? record->grabStrength : 0.0f; }
    float pinchStrength() const noexcept
    {
        return record != nullptr ? record->pinchStrength : 0.0f;
    }

    /** Every finger and tool of this hand. */
    PointableList pointables() const;
    /** The extended fingers of this hand (tools and folded fingers left out). */
    FingerList fingers() const;
    /** A pointable of this hand by id; invalid when the hand has none with that id. */
    Pointable pointable(std::int32_t pointableId) const;

    Frame frame() const;

    bool operator==(const Hand& other) const noexcept { return record == other.record; }
    bool operator!=(const Hand& other) const noexcept { return record != other.record; }

    static const Hand& invalid();

private:
    Vector get(Vector FrameData::HandRecord::*member) const noexcept
    {
        return record != nullptr ? record->*member : Vector{};
    }

    SharedFrameData data;
    const FrameData::HandRecord* record = nullptr;
};

} // namespace Leap
