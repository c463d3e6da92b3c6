#pragma once

#include "gestures/GestureProcessor.h"

namespace korvana
{

class GestureQueue;

/** A recognised gesture event. Created on the controller thread, owned by the
    queue after post(), delivered and deleted on the "Gesture Handler" thread. */
class Gesture
{
public:
    static constexpr float on = 10.0f;
    static constexpr float off = 0.0f;

    /** How long a press made by a swipe, circle, tap or multi-tap lasts. */
    static constexpr juce::int64 doneDelayMs = 20;

    virtual ~Gesture() = default;

    /** Sends this event's code/value pairs between begin and end calls. */
    virtual bool deliverTo(GestureProcessor& processor) const = 0;

    /** Called once after delivery to every processor, just before deletion, with
        the queue that delivered the event. */
    virtual void afterDelivery(GestureQueue& queue) const;

    /** 1 left, 2 right, 0 for the activity ping. */
    const int hand;

    /** Earliest delivery time in wall-clock milliseconds; 0 means at once. */
    const juce::int64 timestamp;

protected:
    Gesture(int handValue, juce::int64 deliveryTime = 0) noexcept;

    /** Now plus the Done delay: the timestamp of every Done follow-up. */
    static juce::int64 doneTimestamp() noexcept;

    /** Delivers a single pair between begin and end. */
    static bool deliverOne(GestureProcessor& processor, GestureCode code, float value);

    JUCE_DECLARE_NON_COPYABLE(Gesture)
};

} // namespace korvana
