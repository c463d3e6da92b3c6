#pragma once

#include "tracking/leap/Frame.h"
#include "tracking/leap/FrameSource.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace Leap
{

/** A source fed from code, mainly by tests: connect, push frames (for example
    from a FrameBuilder), disconnect. Each call may wait until the controller's
    thread has handled everything queued, callbacks included. */
class QueuedFrameSource : public FrameSource
{
public:
    /** withGestures: pass the frames' gestures through (true) or let the
        controller recognise them (false). */
    explicit QueuedFrameSource(bool withGestures = true);

    void connect();
    void disconnect();
    /** Queues a copy of the frame's records (an invalid frame is ignored). */
    void push(const Frame& frame);
    void push(const FrameData& records);

    /** Waits until every queued item was delivered and handled; false on timeout. */
    bool waitUntilDelivered(int timeoutMs = 5000);

    void run(FrameSink& sink) override;
    void stop() override;
    void wake() override;
    bool providesGestures() const override { return gestures; }

private:
    enum class Kind
    {
        Connect,
        Disconnect,
        FrameItem
    };

    struct Item
    {
        Kind kind;
        std::shared_ptr<FrameData> frame;
    };

    void enqueue(Item item);

    const bool gestures;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Item> queue;
    bool busy = false;
    bool stopRequested = false;
    bool wakeRequested = false;
};

} // namespace Leap
