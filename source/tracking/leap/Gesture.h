#pragma once

#include "tracking/leap/HandList.h"

namespace Leap
{

class Frame;

/** A movement pattern recognised over several frames: a swipe, a circle, a key
    tap or a screen tap. Its id stays the same over all frames of one gesture;
    its state runs start, update, stop (taps appear once, in state stop). */
class Gesture
{
public:
    enum Type
    {
        TYPE_INVALID = -1,
        TYPE_SWIPE = 1,
        TYPE_CIRCLE = 4,
        TYPE_SCREEN_TAP = 5,
        TYPE_KEY_TAP = 6
    };

    enum State
    {
        STATE_INVALID = -1,
        STATE_START = 1,
        STATE_UPDATE = 2,
        STATE_STOP = 3
    };

    Gesture() = default;
    Gesture(SharedFrameData frameData, const FrameData::GestureRecord* gestureRecord);

    bool isValid() const noexcept { return record != nullptr && record->type != TYPE_INVALID; }
    std::int32_t id() const noexcept { return record != nullptr ? record->id : -1; }
    Type type() const noexcept
    {
        return record != nullptr ? static_cast<Type>(record->type) : TYPE_INVALID;
    }
    State state() const noexcept
    {
        return record != nullptr ? static_cast<State>(record->state) : STATE_INVALID;
    }
    /** Microseconds since the gesture started. */
    std::int64_t duration() const noexcept { return record != nullptr ? record->duration : 0; }
    float durationSeconds() const noexcept { return static_cast<float>(duration()) * 1.0e-6f; }

    /** The hands that made the gesture, as found in the gesture's frame. */
    HandList hands() const;
    /** The pointables that made the gesture, as found in the gesture's frame. */
    PointableList pointables() const;
    /** The ids of the hands that made the gesture, whether or not the frame holds them. */
    int handIdCount() const noexcept;
    std::int32_t handId(int index) const noexcept;

    Frame frame() const;

    bool operator==(const Gesture& other) const noexcept { return record == other.record; }
    bool operator!=(const Gesture& other) const noexcept { return record != other.record; }

    static const Gesture& invalid();

protected:
    SharedFrameData data;
    const FrameData::GestureRecord* record = nullptr;
};

} // namespace Leap
