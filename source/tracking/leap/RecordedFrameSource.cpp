#include "tracking/leap/RecordedFrameSource.h"

#include "tracking/leap/Elapsed.h"

#include <algorithm>

namespace Leap
{

RecordedFrameSource::RecordedFrameSource(std::shared_ptr<const Recording> r, Options o)
    : recording(std::move(r))
    , options(o)
{
}

bool RecordedFrameSource::providesGestures() const
{
    return recording != nullptr && recording->hasGestures() && !options.ignoreRecordedGestures;
}

bool RecordedFrameSource::waitUntil(std::chrono::steady_clock::time_point deadline, FrameSink& sink)
{
    std::unique_lock<std::mutex> l(mutex);
    for (;;)
    {
        wakeUp.wait_until(l, deadline, [this] { return stopRequested || wakeRequested; });
        if (stopRequested)
            return false;
        if (!wakeRequested)
            return true;
        wakeRequested = false;
        l.unlock();
        sink.sourceWoken();
        l.lock();
    }
}

void RecordedFrameSource::run(FrameSink& sink)
{
    {
        std::lock_guard<std::mutex> l(mutex);
        if (stopRequested || recording == nullptr)
            return;
    }
    sink.sourceConnected();

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const std::int64_t firstTimestamp = recording->frameTimestamp(0);
    // The furthest offset from the start the clock can express.
    const std::int64_t latest =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::time_point::max() - start)
            .count();

    for (int i = 0; i < recording->frameCount(); ++i)
    {
        if (options.pace == Pace::Recorded)
        {
            // Timestamps that run backwards are delivered at once.
            const auto offset = std::clamp<std::int64_t>(
                elapsed(firstTimestamp, recording->frameTimestamp(i)), 0, latest);
            if (!waitUntil(start + std::chrono::microseconds(offset), sink))
                break;
        }
        else
        {
            std::lock_guard<std::mutex> l(mutex);
            if (stopRequested)
                break;
        }
        auto frame = std::make_shared<FrameData>();
        recording->copyFrame(i, *frame);
        sink.frameArrived(std::move(frame));
    }
    sink.sourceDisconnected();
}

void RecordedFrameSource::wake()
{
    {
        std::lock_guard<std::mutex> l(mutex);
        wakeRequested = true;
    }
    wakeUp.notify_all();
}

void RecordedFrameSource::stop()
{
    {
        std::lock_guard<std::mutex> l(mutex);
        stopRequested = true;
    }
    wakeUp.notify_all();
}

} // namespace Leap
