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
    stopThread(stopTimeoutMs);
}

void GestureHandler::gesturesQueued()
{
    notify();
}

void GestureHandler::run()
{
    // The first pass finds nothing but tells the queue that the handler is ready
    // for its first events; from then on it is woken only when it has some.
    queue.dispatch();
    while (!threadShouldExit())
    {
        // Sleeps until the queue has something to deliver (or the thread is asked
        // to exit): a program without frames does not wake here at all.
        wait(-1);
        queue.dispatch();
    }
}

} // namespace korvana
