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
    while (!threadShouldExit())
    {
        wait(idleWakeMs);
        queue.dispatch();
    }
}

} // namespace korvana
