#include "tracking/leap/Gesture.h"
#include "tracking/leap/GestureRecogniser.h"
#include "tracking/leap/Recording.h"

#include <benchmark/benchmark.h>

#include <string>

// The built-in recogniser per frame: a recording's frames over and over, each
// round shifted on in time so that the clock keeps going. wave.json has one hand
// with five fingers swinging; confidence-demo.json has free movement with
// circles; hello-circles.json has circles by several fingers at once, often the
// whole hand's. The time includes copying the frame's records.
static void BM_GestureRecognition(benchmark::State& state, const char* file)
{
    std::string error;
    auto recording = Leap::Recording::load(std::string(KORVANA_RECORDINGS_DIR "/") + file, error);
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
BENCHMARK_CAPTURE(BM_GestureRecognition, wave, "wave.json");
BENCHMARK_CAPTURE(BM_GestureRecognition, circles, "confidence-demo.json");
BENCHMARK_CAPTURE(BM_GestureRecognition, handCircles, "hello-circles.json");
