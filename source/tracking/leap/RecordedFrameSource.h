#pragma once

#include "tracking/leap/FrameSource.h"
#include "tracking/leap/Recording.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Leap
{

/** Plays a recording: reports connected when it starts, delivers each frame at
    its recorded pace or as fast as the listeners take them, and reports
    disconnected when it ends. */
class RecordedFrameSource : public FrameSource
{
public:
    enum class Pace
    {
        Recorded,
        AsFastAsPossible
    };

    struct Options
    {
        Pace pace = Pace::Recorded;
        /** Drops the file's own gestures so that the controller recognises them. */
        bool ignoreRecordedGestures = false;
    };

    RecordedFrameSource(std::shared_ptr<const Recording> recording, Options options);

    void run(FrameSink& sink) override;
    void stop() override;
    void wake() override;
    bool providesGestures() const override;

private:
    /** Waits until the wall clock reaches the deadline or stop() is called,
        answering wake() meanwhile; false when stopped. */
    bool waitUntil(std::chrono::steady_clock::time_point deadline, FrameSink& sink);

    std::shared_ptr<const Recording> recording;
    Options options;

    std::mutex mutex;
    std::condition_variable wakeUp;
    bool stopRequested = false;
    bool wakeRequested = false;
};

} // namespace Leap
