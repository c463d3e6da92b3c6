/*
 * Records every Leap::Listener callback as an event name, together with the name of the thread it
 * came on, and on each frame callback also keeps the controller's latest frame. One mutex guards
 * all three lists, and each addition wakes waitFor. A test can block until an event has been seen,
 * then read copies of what was recorded. Each callback appends one event and one thread name, so
 * the two lists stay aligned by index.
 */
#pragma once

#include "tracking/leap/Controller.h"

#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace korvana::test
{

/** Records the callbacks a controller makes, the frames it was shown and the
    thread they came on. */
class LeapTestListener : public Leap::Listener
{
public:
    void onInit(const Leap::Controller&) override { note("init"); }
    void onConnect(const Leap::Controller&) override { note("connect"); }
    void onDisconnect(const Leap::Controller&) override { note("disconnect"); }
    void onExit(const Leap::Controller&) override { note("exit"); }
    void onFrame(const Leap::Controller& controller) override
    {
        // The frame is taken from the controller before the lock is held, so the mutex covers only
        // the appends.
        const Leap::Frame frame = controller.frame(0);
        std::lock_guard<std::mutex> l(mutex);
        frames.push_back(frame);
        events.push_back("frame");
        threads.push_back(currentThreadName());
        changed.notify_all();
    }

    std::vector<std::string> eventsSoFar()
    {
        std::lock_guard<std::mutex> l(mutex);
        return events;
    }

    std::vector<Leap::Frame> framesSoFar()
    {
        std::lock_guard<std::mutex> l(mutex);
        return frames;
    }

    std::vector<std::string> threadsSoFar()
    {
        std::lock_guard<std::mutex> l(mutex);
        return threads;
    }

    bool waitFor(const std::string& event, int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> l(mutex);
        // The predicate is checked before any waiting, so an event recorded before the call counts
        // at once; false only when timeoutMs passes without it.
        return changed.wait_for(l, std::chrono::milliseconds(timeoutMs),
                                [&]
                                {
                                    for (const auto& e : events)
                                        if (e == event)
                                            return true;
                                    return false;
                                });
    }

private:
    static std::string currentThreadName()
    {
        // The buffer is zeroed, so a failed call leaves an empty name.
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        return name;
    }

    void note(const char* event)
    {
        std::lock_guard<std::mutex> l(mutex);
        events.emplace_back(event);
        threads.push_back(currentThreadName());
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events;
    std::vector<std::string> threads;
    std::vector<Leap::Frame> frames;
};

} // namespace korvana::test
