#include "gestures/GestureHandler.h"

namespace korvana
{

GestureHandler::GestureHandler(GestureQueue& queueToServe)
    : juce::Thread("Gesture Handler")
    , queue(queueToServe)
{
    queue.setListener(this);
}

GestureHandler::~GestureHandler()
{
    stop();
    queue.setListener(nullptr);
}

void GestureHandler::start()
{
    startThread();
}

void GestureHandler::stop()
{
    signalThreadShouldExit();
    wakeUp();
    stopThread(stopTimeoutMs);
}

void GestureHandler::gesturesQueued()
{
    wakeUp();
}

void GestureHandler::wakeUp()
{
    {
        const std::lock_guard<std::mutex> l(wakeLock);
        workPending = true;
    }
    woken.notify_one();
}

bool GestureHandler::waitForWork()
{
    std::unique_lock<std::mutex> l(wakeLock);
    woken.wait(l, [this] { return workPending; });
    workPending = false;
    return !threadShouldExit();
}

void GestureHandler::run()
{
    // The first pass finds nothing but tells the queue that the handler is ready
    // for its first events; from then on it is woken only when it has some.
    queue.dispatch();
    // Sleeps until the queue has something to deliver (or the thread is asked to
    // exit): a program without frames does not wake here at all.
    while (!threadShouldExit() && waitForWork())
        queue.dispatch();
}

} // namespace korvana
