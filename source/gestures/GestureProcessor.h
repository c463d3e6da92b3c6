#pragma once

#include "gestures/GestureCode.h"

namespace korvana
{

/** Receives delivered gesture events as code/value pairs. Every event arrives as
    one beginGesture, one or more processGesture calls and one endGesture, on the
    "Gesture Handler" thread. A value of 0 releases a code; any other value
    presses it or carries a signed magnitude. */
class GestureProcessor
{
public:
    virtual ~GestureProcessor() = default;

    virtual void beginGesture() = 0;
    virtual void processGesture(GestureCode code, float value) = 0;
    virtual void endGesture() = 0;
};

} // namespace korvana
