#pragma once

#include "gestures/GestureQueue.h"

namespace korvana
{

/** The "Gesture Handler" thread: wakes when the queue has events for it and
    delivers what the queue holds. It has no periodic wake: delivery only ever
    follows a flush that handed it events, which notifies it, and stop() notifies
    it too. */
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

    static constexpr int stopTimeoutMs = 500;

    GestureQueue& queue;

    JUCE_DECLARE_NON_COPYABLE(GestureHandler)
};

} // namespace korvana
