#pragma once

namespace Leap
{

class Controller;

/** Receives a controller's events. All callbacks arrive on the controller's own
    thread (the "SDK thread"), one at a time. */
class Listener
{
public:
    virtual ~Listener() = default;

    /** Once, after the listener was added. */
    virtual void onInit(const Controller&) {}
    /** The controller started delivering frames (also on adding a listener to a
        controller that is already connected). */
    virtual void onConnect(const Controller&) {}
    virtual void onDisconnect(const Controller&) {}
    /** The controller is going away; no more callbacks follow. */
    virtual void onExit(const Controller&) {}
    /** A new frame is available as controller.frame(0). */
    virtual void onFrame(const Controller&) {}
    virtual void onFocusGained(const Controller&) {}
    virtual void onFocusLost(const Controller&) {}
};

} // namespace Leap
