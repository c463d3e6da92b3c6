#pragma once

#include "gestures/GestureQueue.h"

#include <condition_variable>
#include <mutex>

namespace korvana
{

/** The "Gesture Handler" thread: wakes when the queue has events for it and
    delivers what the queue holds. It has no periodic wake: delivery only ever
    follows a flush that handed it events, which notifies it, and stop() notifies
    it too.

    The wake-up is a flag under a mutex of its own, signalled after the mutex is
    released, so that the woken thread never finds the mutex still held by the
    thread that woke it (which would cost it a second sleep and wake-up per
    frame). */
class GestureHandler final : public GestureQueueListener, private juce::Thread
{
public:
    explicit GestureHandler(GestureQueue& queueToServe);
    ~GestureHandler() override;

    void start();

    /** Asks the thread to exit and waits up to 500 ms for it. */
    void stop();

    void gesturesQueued() override;

    using juce::Thread::isThreadRunning;

private:
    void run() override;
    /** Sleeps until woken; false when the thread should exit. */
    bool waitForWork();
    void wakeUp();

    static constexpr int stopTimeoutMs = 500;

    GestureQueue& queue;
    std::mutex wakeLock;
    std::condition_variable woken;
    bool workPending = false;

    JUCE_DECLARE_NON_COPYABLE(GestureHandler)
};

} // namespace korvana
