#include "tracking/leap/Gesture.h"
#include "tracking/leap/GestureRecogniser.h"
#include "tracking/leap/Recording.h"

#include <benchmark/benchmark.h>

#include <string>

// The built-in recogniser per frame: wave.json's frames (one hand, five moving
// fingers) over and over, each round shifted on in time so that the movement
// stays continuous. The time includes copying the frame's records.
static void BM_GestureRecognition(benchmark::State& state)
{
    std::string error;
    auto recording = Leap::Recording::load(KORVANA_RECORDINGS_DIR "/wave.json", error);
    if (recording == nullptr)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    Leap::GestureRecogniser recogniser;
    Leap::FrameData frame;
    const std::int64_t roundLength = recording->duration() + 10000;
    std::int64_t round = 0;
    int index = 0;
    std::size_t gestures = 0;
    for (auto _ : state)
    {
        frame = recording->frameRecords(index);
        frame.timestamp += round * roundLength;
        frame.gestures.clear();
        recogniser.process(frame);
        gestures += frame.gestures.size();
        if (++index == recording->frameCount())
        {
            index = 0;
            ++round;
        }
    }
    benchmark::DoNotOptimize(gestures);
    state.counters["gestures/frame"] =
        static_cast<double>(gestures) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GestureRecognition);
