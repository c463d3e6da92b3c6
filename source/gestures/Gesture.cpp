/*
 * Base of every gesture event. It stores the hand and the earliest delivery time and supplies an
 * afterDelivery that does nothing. It also computes the Done timestamp as wall-clock now plus 20
 * ms. deliverOne wraps a single code/value pair in begin and end calls and always returns true.
 */
#include "gestures/Gesture.h"

namespace korvana
{

Gesture::Gesture(int handValue, juce::int64 deliveryTime) noexcept
    : hand(handValue)
    , timestamp(deliveryTime)
{
}

void Gesture::afterDelivery(GestureQueue&) const {}

juce::int64 Gesture::doneTimestamp() noexcept
{
    return juce::Time::currentTimeMillis() + doneDelayMs;
}

bool Gesture::deliverOne(GestureProcessor& processor, GestureCode code, float value)
{
    processor.beginGesture();
    processor.processGesture(code, value);
    processor.endGesture();
    return true;
}

} // namespace korvana
