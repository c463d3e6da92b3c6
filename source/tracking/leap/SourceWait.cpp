/*
 * Blocks one waiting thread until a deadline or a stop, and passes each wake request on to the
 * sink between waits.
 */
#include "tracking/leap/SourceWait.h"

namespace Leap
{

bool SourceWait::until(Clock::time_point deadline, FrameSink& sink)
{
    std::unique_lock<std::mutex> l(mutex);
    for (;;)
    {
        wakeUp.wait_until(l, deadline, [this] { return stopRequested || wakeRequested; });
        if (stopRequested)
            return false;
        if (!wakeRequested)
            return true;
        wakeRequested = false;
        // The sink runs without the lock, so it can call wake() or stop(). A request set meanwhile
        // is caught by the next wait's predicate.
        l.unlock();
        sink.sourceWoken();
        l.lock();
    }
}

bool SourceWait::isStopped()
{
    std::lock_guard<std::mutex> l(mutex);
    return stopRequested;
}

void SourceWait::stop()
{
    {
        std::lock_guard<std::mutex> l(mutex);
        stopRequested = true;
    }
    wakeUp.notify_all();
}

void SourceWait::wake()
{
    {
        std::lock_guard<std::mutex> l(mutex);
        wakeRequested = true;
    }
    wakeUp.notify_all();
}

} // namespace Leap
