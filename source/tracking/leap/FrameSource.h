#pragma once

#include "tracking/leap/FrameSink.h"

namespace Leap
{

/** Where a Controller gets its frames from: recorded files, frames built in code,
    or (later) the tracking service's live stream. */
class FrameSource
{
public:
    virtual ~FrameSource() = default;

    /** Runs on the controller's thread until the source ends or stop() is called,
        reporting connection changes and frames to the sink. */
    virtual void run(FrameSink& sink) = 0;

    /** Asks run() to return soon. Callable from any thread, also before run(). */
    virtual void stop() = 0;

    /** True when the frames carry the service's own gestures; otherwise the
        controller recognises gestures itself. */
    virtual bool providesGestures() const = 0;
};

} // namespace Leap
