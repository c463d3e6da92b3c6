/*
 * Checks that removing a processor, while a producer thread keeps posting and flushing taps, waits
 * for any delivery to it in progress, ends it, and stops further deliveries. The processor sleeps
 * 2 ms per value, so a removal is likely to land inside a delivery.
 */
#include "gestures/FingerTapGesture.h"
#include "gestures/GestureHandler.h"
#include "gestures/GestureQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace korvana
{
namespace
{
/** A processor that takes its time and notes when it is inside a delivery. */
class SlowProcessor : public GestureProcessor
{
public:
    void beginGesture() override { inside = true; }
    void processGesture(GestureCode, float) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ++values;
    }
    void endGesture() override { inside = false; }

    std::atomic<bool> inside{false};
    std::atomic<int> values{0};
};
} // namespace

TEST(GestureQueueRemovalConcurrency, RemovingAProcessorWaitsForItsDeliveryAndEndsThem)
{
    GestureQueue queue;
    GestureHandler handler(queue);
    auto processor = std::make_unique<SlowProcessor>();
    queue.addProcessor(processor.get());
    handler.start();

    std::atomic<bool> stop{false};
    std::thread producer(
        [&]
        {
            while (!stop)
            {
                queue.post(new FingerTapGesture(1));
                queue.flush();
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });

    // Waits for 20 values so that deliveries are flowing before the removal.
    while (processor->values.load() < 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    queue.removeProcessor(processor.get());
    // No delivery is in progress once removal returns, and none reaches it later.
    EXPECT_FALSE(processor->inside.load());
    const int delivered = processor->values.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(processor->values.load(), delivered);
    // Destroyed while the producer still posts, so any later delivery would reach a deleted
    // object.
    processor.reset();

    stop = true;
    producer.join();
    // Disabling the queue discards further posts before the handler stops.
    queue.disable();
    handler.stop();
}

} // namespace korvana
