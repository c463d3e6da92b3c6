#pragma once

#include "tracking/leap/FrameSink.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Leap
{

/** How a source that plays frames at their own pace waits for the next one: until
    the frame is due or the source is stopped, answering wake() meanwhile by calling
    the sink's sourceWoken() on the waiting thread (with nothing locked). Once
    stopped it stays stopped. One thread waits; any thread may stop or wake it. */
class SourceWait
{
public:
    using Clock = std::chrono::steady_clock;

    /** Waits until the clock reaches the deadline; false when stopped (before or
        meanwhile). */
    bool until(Clock::time_point deadline, FrameSink& sink);

    /** Whether stop() was called. */
    bool isStopped();

    void stop();
    void wake();

private:
    std::mutex mutex;
    std::condition_variable wakeUp;
    bool stopRequested = false;
    bool wakeRequested = false;
};

} // namespace Leap
