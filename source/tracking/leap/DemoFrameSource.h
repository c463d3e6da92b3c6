#pragma once

#include "tracking/leap/FrameSource.h"
#include "tracking/leap/Recording.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Leap
{

/** Plays several recordings one after the other as one connection of a controller,
    at their recorded pace: frame ids and timestamps run on across the recordings
    (a tracker sees one steady stream), with a pause between two recordings in
    which no hand is in view. The controller recognises the gestures itself. When
    the last frame was delivered (not when stopped), it reports the source as
    disconnected and calls the finished callback, on the controller's thread. */
class DemoFrameSource : public FrameSource
{
public:
    DemoFrameSource(std::vector<std::shared_ptr<const Recording>> recordings,
                    std::function<void()> finished);

    void run(FrameSink& sink) override;
    void stop() override;
    void wake() override;
    bool providesGestures() const override { return false; }

    /** How long no hand is in view between two recordings. */
    static constexpr int pauseMs = 600;

private:
    /** Waits until the wall clock reaches the deadline or stop() is called,
        answering wake() meanwhile; false when stopped. */
    bool waitUntil(std::chrono::steady_clock::time_point deadline, FrameSink& sink);

    std::vector<std::shared_ptr<const Recording>> recordings;
    std::function<void()> finished;

    std::mutex mutex;
    std::condition_variable wakeUp;
    bool stopRequested = false;
    bool wakeRequested = false;
};

} // namespace Leap
