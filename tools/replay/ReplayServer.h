#pragma once

#include "ReplayOptions.h"

#include <atomic>
#include <ostream>

namespace korvana
{

/** korvana-replay --serve: plays a recording to WebSocket clients on 127.0.0.1 as
    the tracking service would, so that Korvana can be tried without a
    controller. Each client that connects hears the service open and then, once it
    has sent its requests (or after half a second), the frames at their recorded
    pace from the start; with loop the frames start over at the end. Two dialects:
    - classic: the version with the service's version and a streaming device
      first; frames as recorded, with their gestures once the client has asked
      for them ({"enableGestures":true}), with an empty gestures list before.
    - bridge: as the WebSocket bridge of the current service: {"version":6}
      first and nothing about devices; frames as BridgeFrameWriter writes them;
      a client asking for any path but /v6.json gets the upgrade and then loses
      the connection; client messages the bridge does not know are ignored, and
      one of 32 bytes or more ends the service (exit code 3), as it crashes the
      bridge. */
class ReplayServer
{
public:
    /** Serves until interrupt becomes true; the exit code is 0, 1 when the
        recording cannot be served or the port cannot be had, 3 when a client
        would have crashed the bridge. */
    static int run(const ReplayOptions& options, std::ostream& err,
                   const std::atomic<bool>* interrupt);
};

} // namespace korvana
