#pragma once

namespace korvana
{

/** The two per-hand operations the executor asks of the hand trackers' owner:
    switching a hand between trigger and steering mode, and letting a hand
    reposition without moving the pointer. Hand 1 is the left hand, 2 the right;
    any other value does nothing. Called on the "Gesture Handler" thread. */
class HandModeControl
{
public:
    virtual ~HandModeControl() = default;

    virtual void toggleMode(int hand) = 0;
    virtual void setRepositioning(int hand, bool repositioning) = 0;
};

} // namespace korvana
