#pragma once

namespace korvana
{

/** Told when the motion controller connects or disconnects. Called on the
    controller's thread, or on the caller's thread when it registers. */
class ControllerStateListener
{
public:
    virtual ~ControllerStateListener() = default;

    virtual void controllerStateChanged(bool connected) = 0;
};

} // namespace korvana
