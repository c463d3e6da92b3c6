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
        reporting connection changes and frames to the sink, which handles each
        before the call returns. */
    virtual void run(FrameSink& sink) = 0;

    /** Asks run() to return soon. Callable from any thread, also before run(). */
    virtual void stop() = 0;

    /** Asks run() to call the sink's sourceWoken() soon, on its own thread, also
        while it waits for data; the controller welcomes listeners added meanwhile
        there. Callable from any thread, also before run(); never blocks and never
        calls the sink itself. */
    virtual void wake() = 0;

    /** True when the frames may carry the service's own gestures (each frame that
        does has hasGestures set); otherwise the controller recognises gestures
        itself. */
    virtual bool providesGestures() const = 0;

    /** False for a source that cannot pass configuration on to whatever
        recognises its gestures (a tracking service over its WebSocket takes
        none, and keeps its own defaults): the controller's Config refuses every
        setting from then on, so that the built-in recognition keeps the same
        defaults as the service's. */
    virtual bool acceptsConfiguration() const { return true; }
};

} // namespace Leap
