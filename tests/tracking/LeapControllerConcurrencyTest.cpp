/*
 * Stress tests for the controller's threading, each driving a QueuedFrameSource that the
 * controller owns through a raw pointer the test keeps. The first test publishes 2000 frames while
 * a reader thread keeps fetching the newest frame and holding an older one, and checks that every
 * frame it sees is internally consistent. The second test adds a counting listener in each of 20
 * rounds, feeds frames from another thread, and removes the listener while frames are still
 * arriving. It checks that no callback starts after removeListener has returned.
 */
#include "tracking/leap/Controller.h"
#include "tracking/leap/FrameBuilder.h"
#include "tracking/leap/QueuedFrameSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Leap;

namespace
{
/** Counts frames and checks that no callback runs after removal returned. */
class CountingListener : public Listener
{
public:
    void onFrame(const Controller& controller) override
    {
        // removed is set right after removeListener returns, so any callback that begins after
        // that point fails here.
        EXPECT_FALSE(removed.load());
        const Frame frame = controller.frame(0);
        lastTimestamp = frame.timestamp();
        ++frames;
    }

    // Each field is atomic because the controller's callback thread writes it while the test
    // thread reads it.
    std::atomic<bool> removed{false};
    std::atomic<int> frames{0};
    std::atomic<std::int64_t> lastTimestamp{0};
};
} // namespace

TEST(LeapControllerConcurrency, FramesReadFromOtherThreadsWhilePublishingStayConsistent)
{
    Controller controller;
    auto owned = std::make_unique<QueuedFrameSource>();
    // The raw pointer is taken before ownership moves to the controller, and the test uses it to
    // connect, push and wait.
    auto* source = owned.get();
    controller.setFrameSource(std::move(owned));
    source->connect();

    std::atomic<bool> done{false};
    std::thread reader(
        [&]
        {
            Frame kept;
            while (!done)
            {
                const Frame frame = controller.frame(0);
                if (!frame.isValid())
                    continue;
                // Every frame's hand sits where its timestamp says.
                const float expectedX = static_cast<float>(frame.timestamp() / 1000);
                EXPECT_EQ(frame.hand(1).palmPosition().x, expectedX);
                // An older frame is kept across iterations, so that frame stays alive while the
                // history keeps being overwritten.
                kept = controller.frame(3);
            }
        });

    FrameBuilder b(0);
    b.hand(1, {0, 200, 0}).fingers(3);
    for (int i = 1; i <= 2000; ++i)
    {
        // at() sets an absolute timestamp and moveHand() adds (1,0,0) on each round, so the hand
        // always drifts in step with time.
        b.at(i * 1000).moveHand(1, {1, 0, 0});
        source->push(b.build());
    }
    ASSERT_TRUE(source->waitUntilDelivered(20000));
    done = true;
    reader.join();
    // The newest frame is the last one pushed, at 2000 * 1000.
    EXPECT_EQ(controller.frame(0).timestamp(), 2000000);
}

TEST(LeapControllerConcurrency, RemovingAListenerWaitsForItsCallback)
{
    Controller controller;
    auto owned = std::make_unique<QueuedFrameSource>();
    auto* source = owned.get();
    controller.setFrameSource(std::move(owned));
    source->connect();

    for (int round = 0; round < 20; ++round)
    {
        // The listener lives only for this round, so removal has to finish before it is destroyed
        // at the end of the scope.
        CountingListener listener;
        controller.addListener(listener);
        std::thread feeder(
            [&]
            {
                // The starting timestamp differs on each round; round 2, for example, starts at
                // 200001.
                FrameBuilder b(round * 100000 + 1);
                b.hand(1, {0, 200, 0});
                for (int i = 0; i < 50; ++i)
                    source->push(b.after(1000).build());
            });
        // Waiting for five frames means removal happens while callbacks are still being delivered.
        while (listener.frames.load() < 5)
            std::this_thread::yield();
        controller.removeListener(listener);
        listener.removed = true;
        feeder.join();
        // The rest of this round's frames drain before the next round registers a new listener.
        ASSERT_TRUE(source->waitUntilDelivered(10000));
    }
}
