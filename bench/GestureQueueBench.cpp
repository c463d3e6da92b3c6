#include "gestures/GestureHandler.h"
#include "gestures/GestureQueue.h"
#include "gestures/HandSeenGesture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace korvana
{
namespace
{
using Clock = std::chrono::steady_clock;

/** Counts pairs and remembers when the latest one arrived. */
class TimingProcessor final : public GestureProcessor
{
public:
    void beginGesture() override {}
    void processGesture(GestureCode, float) override
    {
        lastArrival.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        count.fetch_add(1, std::memory_order_release);
    }
    void endGesture() override {}

    std::atomic<long> count{0};
    std::atomic<Clock::rep> lastArrival{0};
};

/** Flushes until the processor has seen the target count, as frames would. */
void flushUntil(GestureQueue& queue, const TimingProcessor& processor, long target)
{
    while (processor.count.load(std::memory_order_acquire) < target)
    {
        queue.flush();
        std::this_thread::yield();
    }
}

void BM_QueuePostFlushDispatch(benchmark::State& state)
{
    const auto batch = static_cast<int>(state.range(0));
    GestureQueue queue;
    TimingProcessor processor;
    queue.addProcessor(&processor);
    GestureHandler handler(queue);
    handler.start();

    long expected = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < batch; ++i)
            queue.post(new HandSeenGesture(1));
        expected += batch;
        flushUntil(queue, processor, expected);
    }
    handler.stop();
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_QueuePostFlushDispatch)->Arg(1)->Arg(16)->Arg(256)->UseRealTime();

double percentile(std::vector<double> samples, double p)
{
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<size_t>(p * static_cast<double>(samples.size() - 1));
    return samples[index];
}

void BM_FlushToFirstDelivery(benchmark::State& state)
{
    GestureQueue queue;
    TimingProcessor processor;
    queue.addProcessor(&processor);
    GestureHandler handler(queue);
    handler.start();

    // Let the handler find its first, empty buffer and go idle.
    queue.flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));

    std::vector<double> micros;
    long expected = 0;
    for (auto _ : state)
    {
        queue.post(new HandSeenGesture(1));
        ++expected;

        const auto start = Clock::now();
        queue.flush();
        while (processor.count.load(std::memory_order_acquire) < expected)
        {
            // Should the handler still be finishing its last pass, the next
            // frame's flush exchanges the buffers.
            if (Clock::now() - start > std::chrono::milliseconds(5))
                queue.flush();
        }
        const auto arrival = Clock::time_point(Clock::duration(processor.lastArrival.load()));
        const double elapsed = std::chrono::duration<double>(arrival - start).count();
        state.SetIterationTime(elapsed);
        micros.push_back(elapsed * 1e6);

        // Give the handler time to finish the pass and wait again, as it does
        // between frames.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(800));
        state.ResumeTiming();
    }
    handler.stop();

    if (!micros.empty())
    {
        state.counters["p50_us"] = percentile(micros, 0.50);
        state.counters["p99_us"] = percentile(micros, 0.99);
    }
}
BENCHMARK(BM_FlushToFirstDelivery)->UseManualTime()->Iterations(3000);

} // namespace
} // namespace korvana
