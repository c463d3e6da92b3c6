#pragma once

namespace Leap
{

/** Which tracking service a live connection talks to. Both speak the same
    WebSocket protocol (version 6) at the same address; they differ in what they
    send:
    - classic: the tracking service of the older controllers (2.x). It opens with
      its version and service version, reports devices, sends the whole frame
      (gestures once asked for, stabilised positions, velocities, ...).
    - bridge: the WebSocket bridge run beside the current tracking service. It
      opens with the protocol version only, reports no devices and sends no
      gestures, no stabilised positions and no velocities. */
enum class ServiceDialect
{
    unknown = 0,
    classic = 1,
    bridge = 2
};

/** Tells the dialect of one connection from its messages. Anything only the
    classic service sends (a service version, a device event, a frame with a
    gesture in it) decides for it, also after a first guess; an opening without a
    service version or a frame without gestures decides for the bridge while
    nothing else has decided. So a connection that says nothing of itself counts
    as one without gestures of its own, and gets the built-in recognition's
    rather than none. */
class DialectDetector
{
public:
    void reset() noexcept { current = ServiceDialect::unknown; }

    void versionMessage(bool withServiceVersion) noexcept
    {
        if (withServiceVersion)
            current = ServiceDialect::classic;
        else if (current == ServiceDialect::unknown)
            current = ServiceDialect::bridge;
    }

    void deviceEvent() noexcept { current = ServiceDialect::classic; }

    /** withGestures: the frame holds at least one gesture. */
    void frame(bool withGestures) noexcept
    {
        if (withGestures)
            current = ServiceDialect::classic;
        else if (current == ServiceDialect::unknown)
            current = ServiceDialect::bridge;
    }

    ServiceDialect dialect() const noexcept { return current; }
    /** Whether the service recognises gestures itself. */
    bool providesGestures() const noexcept { return current == ServiceDialect::classic; }

private:
    ServiceDialect current = ServiceDialect::unknown;
};

} // namespace Leap
