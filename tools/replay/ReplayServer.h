#pragma once

#include "ReplayOptions.h"

#include <atomic>
#include <ostream>

namespace korvana
{

/** korvana-replay --serve: plays a recording to WebSocket clients on 127.0.0.1 as
    the tracking service would, so that Korvana can be tried without a
    controller. Each client that connects gets the service's opening messages
    (version, a streaming device) and then the frames at their recorded pace from
    the start; with loop the frames start over at the end. */
class ReplayServer
{
public:
    /** Serves until interrupt becomes true; the exit code is 0, or 1 when the
        recording cannot be served or the port cannot be had. */
    static int run(const ReplayOptions& options, std::ostream& err,
                   const std::atomic<bool>* interrupt);
};

} // namespace korvana
