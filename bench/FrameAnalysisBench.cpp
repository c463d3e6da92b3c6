#include "document/DocumentConfig.h"
#include "editors/GestureMappingComponent.h"
#include "gestures/GestureQueue.h"
#include "tracking/LeapHandler.h"
#include "tracking/leap/FrameBuilder.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

// Counts every heap allocation of this program, so that frame analysis can
// report how many it makes per frame. This replaces the global allocation
// functions for the whole benchmark binary; the count costs one relaxed atomic
// increment per allocation.
namespace
{
std::atomic<long long> allocationCount{0};

void* countedAllocation(std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return countedAllocation(size);
}
void* operator new[](std::size_t size)
{
    return countedAllocation(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace juce
{
// JUCE's own step of its message loop: handles one waiting message, if any.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace korvana
{
namespace
{
constexpr int ringSize = 1024;
constexpr std::int64_t framePeriod = 9000; // about 110 frames a second

/** Two hands in view: both moving, tilting and showing fingers and a thumb, so
    that every steering output has something to report. */
std::vector<std::shared_ptr<Leap::FrameData>> buildFrames(std::int64_t start)
{
    Leap::FrameBuilder builder(start);
    builder.hand(1, {-80.0f, 200.0f, 0.0f}).left().fingers(4);
    builder.finger(15, {-130.0f, 205.0f, -20.0f});
    builder.hand(2, {80.0f, 200.0f, 0.0f}).right().fingers(4);
    builder.finger(25, {130.0f, 195.0f, -20.0f});

    std::vector<std::shared_ptr<Leap::FrameData>> frames;
    for (int i = 0; i < ringSize; ++i)
    {
        const float phase = float(i) * 0.05f;
        const float step = 3.0f * std::cos(phase);
        builder.after(framePeriod)
            .moveHand(1, {step, 0.5f * step, -step})
            .moveHand(2, {-step, step, step});
        const float pitch = 0.9f * std::sin(phase);
        builder.direction({0.0f, std::sin(pitch), -std::cos(pitch)}); // the right hand, added last
        frames.push_back(builder.buildRecords());
    }
    return frames;
}

/** Still frames until both hands are steering, with the queue delivered after each
    frame when one is given; false when the hands did not get there. */
bool steerBothHands(LeapHandler& handler, GestureQueue* queue = nullptr)
{
    handler.applyDocumentConfig(
        DocumentConfig().withLeftDefaultToTriggerMode(false).withRightDefaultToTriggerMode(false));
    Leap::FrameBuilder still(1000000);
    still.hand(1, {-80.0f, 200.0f, 0.0f})
        .left()
        .fingers(4)
        .hand(2, {80.0f, 200.0f, 0.0f})
        .right()
        .fingers(4);
    for (int i = 0; i < 10; ++i)
    {
        handler.analyseFrame(still.after(1000).build());
        if (queue != nullptr)
        {
            queue->flush();
            queue->dispatch();
        }
    }
    return handler.getMode(1) == GestureMode::SteeringMode &&
           handler.getMode(2) == GestureMode::SteeringMode;
}

void BM_FrameAnalysis(benchmark::State& state)
{
    GestureQueue queue;
    queue.dispatch(); // reader idle
    LeapHandler handler(queue);
    if (!steerBothHands(handler))
    {
        state.SkipWithError("the hands did not reach steering mode");
        return;
    }

    auto frames = buildFrames(2000000);
    std::vector<Leap::Frame> ring;
    for (const auto& f : frames)
        ring.emplace_back(f);

    const auto drain = [&queue]
    {
        queue.dispatch();
        queue.flush();
        queue.dispatch();
    };

    long long allocations = 0;
    int index = 0;
    for (auto _ : state)
    {
        const auto before = allocationCount.load(std::memory_order_relaxed);
        handler.analyseFrame(ring[static_cast<std::size_t>(index)]);
        allocations += allocationCount.load(std::memory_order_relaxed) - before;

        if (++index % 64 == 0)
        {
            state.PauseTiming();
            drain();
            if (index == ringSize)
            {
                // Start the ring again later in time, so that time only moves on.
                index = 0;
                for (auto& f : frames)
                    f->timestamp += ringSize * framePeriod;
            }
            state.ResumeTiming();
        }
    }
    drain();
    handler.stop();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameAnalysis);

/** Analysis and delivery of every frame, with the mapping editor as a gesture
    processor beside nothing else: argument 0 without the editor, 1 with its
    highlights switched off, 2 with them on. The difference between 2 and 0 is what
    the live highlights cost per frame. After every frame the message thread's part
    (the editor taking the changes and starting its animations) runs outside the
    timed stretch, as it would between two frames, so every post the highlights
    make is paid for in full. messages_per_frame counts the messages handled between
    frames (the highlights' posts among them). The three variants differ by less
    than the machine's drift over a run: compare them with
    --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true. */
void BM_FrameAnalysisWithHighlights(benchmark::State& state)
{
    const auto variant = state.range(0);
    GestureQueue queue;
    queue.dispatch();
    LeapHandler handler(queue);

    GestureMappingComponent editor;
    editor.setHighlightsVisible(variant == 2);
    if (variant != 0)
        queue.addProcessor(&editor);

    if (!steerBothHands(handler, &queue))
    {
        state.SkipWithError("the hands did not reach steering mode");
        return;
    }

    auto frames = buildFrames(2000000);
    std::vector<Leap::Frame> ring;
    for (const auto& f : frames)
        ring.emplace_back(f);

    int index = 0;
    long long messages = 0;
    for (auto _ : state)
    {
        handler.analyseFrame(ring[static_cast<std::size_t>(index)]);
        queue.flush();
        queue.dispatch();

        state.PauseTiming();
        while (juce::dispatchNextMessageOnSystemQueue(true))
        {
            ++messages;
        }
        if (++index == ringSize)
        {
            index = 0;
            for (auto& f : frames)
                f->timestamp += ringSize * framePeriod;
        }
        state.ResumeTiming();
    }
    state.counters["messages_per_frame"] =
        benchmark::Counter(double(messages), benchmark::Counter::kAvgIterations);
    queue.removeProcessor(&editor);
    handler.stop();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
}
BENCHMARK(BM_FrameAnalysisWithHighlights)->Arg(0)->Arg(1)->Arg(2);

} // namespace
} // namespace korvana
