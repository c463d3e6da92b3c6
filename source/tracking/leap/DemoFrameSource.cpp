/*
 * Replays recordings on the controller's thread inside run(): each frame waits on SourceWait until
 * its time on a demo clock that carries on from one recording to the next, then goes to the sink
 * with a fresh id and that timestamp. Between recordings, and after the last, empty frames every 9
 * ms fill the pause. A wait that reports a stop ends playback at once.
 */
#include "tracking/leap/DemoFrameSource.h"

#include "tracking/leap/Elapsed.h"

#include <algorithm>

namespace Leap
{

DemoFrameSource::DemoFrameSource(std::vector<std::shared_ptr<const Recording>> r,
                                 std::function<void()> f)
    : finished(std::move(f))
{
    // Null and empty recordings are dropped here, so run() can read frameTimestamp(0) of each one
    // kept.
    for (auto& recording : r)
        if (recording != nullptr && recording->frameCount() > 0)
            recordings.push_back(std::move(recording));
}

void DemoFrameSource::run(FrameSink& sink)
{
    // A source stopped before it runs returns without reporting either a connect or a disconnect.
    if (wait.isStopped())
        return;
    sink.sourceConnected();

    using Clock = std::chrono::steady_clock;
    constexpr std::int64_t frameGapUs = 9000; // about the service's 110 frames a second
    constexpr std::int64_t pauseUs = std::int64_t(pauseMs) * 1000;

    auto start = Clock::now();
    std::int64_t timestamp = 0; // the demo's own clock, in microseconds
    std::int64_t id = 1;
    bool stopped = false;

    const auto deliverEmptyFrame = [&]
    {
        auto frame = std::make_shared<FrameData>();
        frame->id = id++;
        frame->timestamp = timestamp;
        sink.frameArrived(std::move(frame));
    };

    for (std::size_t r = 0; r < recordings.size() && !stopped; ++r)
    {
        const auto& recording = *recordings[r];
        const std::int64_t first = recording.frameTimestamp(0);
        const std::int64_t base = timestamp;
        for (int i = 0; i < recording.frameCount(); ++i)
        {
            // Timestamps that run backwards are delivered at once.
            const auto offset =
                std::max<std::int64_t>(0, elapsed(first, recording.frameTimestamp(i)));
            // Offsets are added to where the clock stood when the recording began, and max keeps
            // it from running backwards: base 5000000 with offsets 0, 9000 and 4000 gives 5000000,
            // 5009000 and 5009000.
            timestamp = std::max(timestamp, base + offset);
            // A failed wait means stop() was called, so the remaining frames are skipped.
            if (!wait.until(start + std::chrono::microseconds(timestamp), sink))
            {
                stopped = true;
                break;
            }
            auto frame = std::make_shared<FrameData>();
            recording.copyFrame(i, *frame);
            frame->id = id++;
            frame->timestamp = timestamp;
            sink.frameArrived(std::move(frame));
        }
        if (stopped)
            break;

        // The hand leaves the view for a moment: frames without hands.
        const std::int64_t pauseEnd = timestamp + pauseUs;
        // With 600000 us of pause and a 9000 us gap, 66 empty frames fit (594000 us); the next
        // recording's first frame gets the same timestamp as the last empty frame.
        while (timestamp + frameGapUs <= pauseEnd)
        {
            timestamp += frameGapUs;
            if (!wait.until(start + std::chrono::microseconds(timestamp), sink))
            {
                stopped = true;
                break;
            }
            deliverEmptyFrame();
        }
    }

    sink.sourceDisconnected();
    // Disconnect is reported even after a stop, but finished runs only after full playback.
    if (!stopped && finished)
        finished();
}

void DemoFrameSource::wake()
{
    wait.wake();
}

void DemoFrameSource::stop()
{
    wait.stop();
}

} // namespace Leap
