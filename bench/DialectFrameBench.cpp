// The work of one frame from the tracking service as it arrives in each dialect,
// after reading: the controller's preparation (time visible, and for the WebSocket
// bridge the velocities, stabilised positions and the built-in gesture recognition)
// and the hand trackers' analysis. Run the two side by side, interleaved:
//   korvana_bench --benchmark_filter='BM_FrameAnalysis(Classic|Bridge)Frames'
//     --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true

#include "BridgeFrameWriter.h"
#include "LoopbackTrackingServer.h"

#include "gestures/GestureQueue.h"
#include "tracking/LeapHandler.h"
#include "tracking/leap/FrameParser.h"
#include "tracking/leap/FramePreparer.h"
#include "tracking/leap/Gesture.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace korvana
{
namespace
{
/** wave.json's frames as the classic service or the bridge sends them, read. */
std::vector<Leap::FrameData> readFrames(bool bridge)
{
    std::vector<Leap::FrameData> frames;
    Leap::FrameParser parser;
    for (const auto& recorded :
         LoopbackTrackingServer::loadRecording(KORVANA_RECORDINGS_DIR "/wave.json"))
    {
        Leap::FrameData frame;
        if (parser.parse(bridge ? BridgeFrameWriter::write(recorded.json) : recorded.json, frame))
        {
            frame.hasGestures = !bridge; // as the live session marks the connection's frames
            frames.push_back(frame);
        }
    }
    return frames;
}

void analyseFrames(benchmark::State& state, bool bridge)
{
    const auto frames = readFrames(bridge);
    if (frames.size() < 100)
    {
        state.SkipWithError("wave.json not readable");
        return;
    }
    GestureQueue queue;
    queue.dispatch(); // the reader starts idle
    LeapHandler handler(queue);
    Leap::FramePreparer preparer;
    preparer.setEnabledTypes(
        (1u << Leap::Gesture::TYPE_SWIPE) | (1u << Leap::Gesture::TYPE_CIRCLE) |
        (1u << Leap::Gesture::TYPE_KEY_TAP) | (1u << Leap::Gesture::TYPE_SCREEN_TAP));

    // The recording over and over, its clock and ids going on as a service's do.
    const std::int64_t span = frames.back().timestamp - frames.front().timestamp + 9000;
    const auto count = static_cast<std::int64_t>(frames.size());
    std::size_t index = 0;
    std::int64_t lap = 0;
    for (auto _ : state)
    {
        auto records = std::make_shared<Leap::FrameData>(frames[index]);
        records->timestamp += lap * span;
        records->id += lap * count;
        handler.analyseFrame(preparer.prepare(std::move(records), true));
        queue.flush();
        queue.dispatch();
        if (++index == frames.size())
        {
            index = 0;
            ++lap;
        }
    }
    handler.stop();
}

void BM_FrameAnalysisClassicFrames(benchmark::State& state)
{
    analyseFrames(state, false);
}
BENCHMARK(BM_FrameAnalysisClassicFrames);

void BM_FrameAnalysisBridgeFrames(benchmark::State& state)
{
    analyseFrames(state, true);
}
BENCHMARK(BM_FrameAnalysisBridgeFrames);

} // namespace
} // namespace korvana
