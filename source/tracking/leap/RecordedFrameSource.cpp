/*
 * Plays a stored recording into a sink on the caller's thread. run reports connected, copies out
 * each frame in order and hands it to the sink, then reports disconnected. stop and wake are
 * forwarded to the wait object that run sleeps on between frames. At recorded pace each frame
 * falls due at the start time plus its offset from the first frame's timestamp.
 */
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
    // A null recording provides no gestures.
    return recording != nullptr && recording->hasGestures() && !options.ignoreRecordedGestures;
}

void RecordedFrameSource::run(FrameSink& sink)
{
    // Returns before any callback, so a stopped source or one without a recording never reports
    // connected.
    if (wait.isStopped() || recording == nullptr)
        return;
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
            // The upper clamp keeps start plus the offset within the clock's range. For example, a
            // frame 2 s after the first falls due 2,000,000 µs after start. A false result ends
            // playback, and disconnected is still reported after the loop.
            if (!wait.until(start + std::chrono::microseconds(offset), sink))
                break;
        }
        else if (wait.isStopped())
        {
            break;
        }
        // Each frame gets a fresh block that is moved to the sink, so frames already delivered are
        // never overwritten.
        auto frame = std::make_shared<FrameData>();
        recording->copyFrame(i, *frame);
        sink.frameArrived(std::move(frame));
    }
    // Reported also when a stop broke the loop early.
    sink.sourceDisconnected();
}

void RecordedFrameSource::wake()
{
    wait.wake();
}

void RecordedFrameSource::stop()
{
    wait.stop();
}

} // namespace Leap
