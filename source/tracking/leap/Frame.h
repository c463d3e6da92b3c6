#pragma once

#include "tracking/leap/GestureList.h"

namespace Leap
{

/** One tracking frame. Copies share the same immutable records, so a frame kept
    as a reference answers hand(id), pointable(id) and timestamp() for as long as
    it is kept. A default-constructed frame is invalid. */
class Frame
{
public:
    Frame() = default;
    explicit Frame(SharedFrameData frameData);

    bool isValid() const noexcept { return data != nullptr && data->valid; }
    std::int64_t id() const noexcept { return data != nullptr ? data->id : -1; }
    /** Microseconds of the tracking service's clock. */
    std::int64_t timestamp() const noexcept { return data != nullptr ? data->timestamp : 0; }
    float currentFramesPerSecond() const noexcept
    {
        return data != nullptr ? data->currentFramesPerSecond : 0.0f;
    }

    HandList hands() const;
    PointableList pointables() const;
    /** Every extended finger (pointables that are folded or tools left out). */
    FingerList fingers() const;
    GestureList gestures() const;

    /** The hand with this id; invalid when the frame has none. */
    Hand hand(std::int32_t handId) const;
    /** The pointable with this id; invalid when the frame has none. */
    Pointable pointable(std::int32_t pointableId) const;
    /** The gesture with this id; invalid when the frame has none. */
    Gesture gesture(std::int32_t gestureId) const;

    /** The records behind this frame (null for an invalid default frame). */
    const SharedFrameData& records() const noexcept { return data; }

    /** Same records (two copies of one frame). */
    bool operator==(const Frame& other) const noexcept { return data == other.data; }
    bool operator!=(const Frame& other) const noexcept { return data != other.data; }

    static const Frame& invalid();

private:
    SharedFrameData data;
};

} // namespace Leap
