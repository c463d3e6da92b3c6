#include "tracking/leap/RecordedFrameSource.h"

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

bool RecordedFrameSource::waitUntil(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<std::mutex> l(mutex);
    wakeUp.wait_until(l, deadline, [this] { return stopRequested; });
    return !stopRequested;
}

void RecordedFrameSource::run(FrameSink& sink)
{
    {
        std::lock_guard<std::mutex> l(mutex);
        if (stopRequested || recording == nullptr)
            return;
    }
    sink.sourceConnected();

    const auto start = std::chrono::steady_clock::now();
    const std::int64_t firstTimestamp =
        recording->frameCount() > 0 ? recording->frameRecords(0).timestamp : 0;

    for (int i = 0; i < recording->frameCount(); ++i)
    {
        const FrameData& records = recording->frameRecords(i);
        if (options.pace == Pace::Recorded)
        {
            // Timestamps that run backwards are delivered at once.
            const auto offset = std::chrono::microseconds(
                std::max<std::int64_t>(0, records.timestamp - firstTimestamp));
            if (!waitUntil(start + offset))
                break;
        }
        else
        {
            std::lock_guard<std::mutex> l(mutex);
            if (stopRequested)
                break;
        }
        sink.frameArrived(std::make_shared<FrameData>(records));
    }
    sink.sourceDisconnected();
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
