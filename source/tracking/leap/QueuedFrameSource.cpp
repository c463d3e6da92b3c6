/*
 * Feeds a frame sink from a queue that other threads fill. connect, disconnect and push append
 * items under the mutex and notify, while run, on the sink's thread, pops one item at a time and
 * calls the sink with the lock released. The busy flag marks an item or wake still being handled,
 * so waitUntilDelivered returns true only once the queue is empty and the last callback has
 * returned. A wake request is served before the next queued item, and stop ends run at its next
 * check, leaving any queued items undelivered.
 */
#include "tracking/leap/QueuedFrameSource.h"

namespace Leap
{

QueuedFrameSource::QueuedFrameSource(bool withGestures)
    : gestures(withGestures)
{
}

void QueuedFrameSource::connect()
{
    enqueue({Kind::Connect, nullptr});
}

void QueuedFrameSource::disconnect()
{
    enqueue({Kind::Disconnect, nullptr});
}

void QueuedFrameSource::push(const Frame& frame)
{
    if (frame.isValid())
        push(*frame.records());
}

void QueuedFrameSource::push(const FrameData& records)
{
    // make_shared copies the records into a new block, so the caller may change or destroy its own
    // after the call; that block is handed to the sink as it is.
    enqueue({Kind::FrameItem, std::make_shared<FrameData>(records)});
}

void QueuedFrameSource::enqueue(Item item)
{
    {
        std::lock_guard<std::mutex> l(mutex);
        queue.push_back(std::move(item));
    }
    // Notified after the lock is released, so the woken run thread does not block at once on the
    // mutex still held here.
    changed.notify_all();
}

bool QueuedFrameSource::waitUntilDelivered(int timeoutMs)
{
    std::unique_lock<std::mutex> l(mutex);
    // Also true once stop was requested, since run then delivers nothing more. An item already
    // popped but not yet handled still holds this back through busy.
    return changed.wait_for(l, std::chrono::milliseconds(timeoutMs),
                            [this] { return (queue.empty() && !busy) || stopRequested; });
}

void QueuedFrameSource::run(FrameSink& sink)
{
    std::unique_lock<std::mutex> l(mutex);
    for (;;)
    {
        // Stop is checked first and a wake before the queue, so a pending wake is always served
        // before the next queued item.
        changed.wait(l, [this] { return stopRequested || wakeRequested || !queue.empty(); });
        if (stopRequested)
            break;
        if (wakeRequested)
        {
            wakeRequested = false;
            busy = true;
            // The lock is released during the callback so that producers can enqueue and waiters
            // can check meanwhile; busy keeps waitUntilDelivered from returning until the callback
            // ends.
            l.unlock();
            sink.sourceWoken();
            l.lock();
            busy = false;
            changed.notify_all();
            continue;
        }
        // Moved out before popping, so the frame's shared block goes to the sink without another
        // copy.
        Item item = std::move(queue.front());
        queue.pop_front();
        busy = true;
        l.unlock();
        switch (item.kind)
        {
        case Kind::Connect:
            sink.sourceConnected();
            break;
        case Kind::Disconnect:
            sink.sourceDisconnected();
            break;
        case Kind::FrameItem:
            sink.frameArrived(std::move(item.frame));
            break;
        }
        l.lock();
        busy = false;
        changed.notify_all();
    }
    // Reached only on stop; clears busy and wakes any waiter so that waitUntilDelivered sees the
    // stop.
    busy = false;
    changed.notify_all();
}

void QueuedFrameSource::wake()
{
    {
        std::lock_guard<std::mutex> l(mutex);
        wakeRequested = true;
    }
    changed.notify_all();
}

void QueuedFrameSource::stop()
{
    {
        std::lock_guard<std::mutex> l(mutex);
        stopRequested = true;
    }
    changed.notify_all();
}

} // namespace Leap
