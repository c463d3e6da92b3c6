#pragma once

#include "tracking/leap/ServiceDialect.h"

#include <cstdint>
#include <string>

namespace Leap
{

/** What the live frame source knows about its connection to the tracking
    service, so that a person can be told what is wrong when frames do not come. */
struct LiveStatus
{
    enum class State
    {
        /** Nothing has been tried yet. */
        connecting,
        /** Nothing accepts connections at the address: no service runs there. */
        noService,
        /** Something answers at the address but refuses the WebSocket (an HTTP
            error, or the connection closed during the handshake). */
        refused,
        /** The WebSocket opened and was dropped before the first message; the
            WebSocket bridge does this to any path but its own. */
        closedAtOnce,
        /** Connected; the service reports no device attached and streaming. */
        noDevice,
        /** Connected; no frame has come for noFramesAfterMs (since the
            connection opened, the last frame or the last device event). */
        noFrames,
        /** Frames arrive. */
        streaming
    };

    /** Connected for this long without a frame counts as no frames. */
    static constexpr int noFramesAfterMs = 2000;

    State state = State::connecting;
    ServiceDialect dialect = ServiceDialect::unknown;
    /** The service's version, when it sent one (the classic service does). */
    std::string serviceVersion;
    /** The address tried. */
    std::string address;
    /** The reason of the last failure, in the network library's words. */
    std::string detail;
    std::int64_t frames = 0;
    /** Messages skipped because they could not be read (frames with nan or
        undefined in them, for example). */
    std::int64_t skipped = 0;
    /** Connection attempts so far. */
    std::int64_t attempts = 0;

    bool isConnected() const noexcept
    {
        return state == State::noDevice || state == State::noFrames || state == State::streaming;
    }
};

} // namespace Leap
