// Runs in the TSan build as well (ctest -R Concurrency).
#include "RecordingProcessor.h"

#include "gestures/GestureHandler.h"
#include "gestures/GestureQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace korvana
{
namespace
{
// Counts SequencedGesture objects not yet destroyed; both tests read zero as every press and its
// release having been delivered and deleted, and each ends expecting zero so the next starts from
// it.
std::atomic<int> liveEvents{0};

/** Delivers (0x101, n); once delivered it posts its release (0x102, n) 20 ms
    ahead, as the swipe, circle, tap and multi-tap events do. */
class SequencedGesture final : public Gesture
{
public:
    // A press is stamped 0, so it can go out with the next frame; only a release carries a due
    // time.
    SequencedGesture(int n, bool release)
        : Gesture(1, release ? doneTimestamp() : 0)
        , number(n)
        , isRelease(release)
    {
        ++liveEvents;
    }
    ~SequencedGesture() override { --liveEvents; }

    bool deliverTo(GestureProcessor& processor) const override
    {
        // The sequence number travels as the float value; integers below 6000 convert to float and
        // back exactly.
        return deliverOne(processor, isRelease ? 0x102 : 0x101, static_cast<float>(number));
    }

    void afterDelivery(GestureQueue& queue) const override
    {
        // Only a press posts a follow-up, so each number yields exactly two events; this post
        // comes from the delivering thread while the producer may be posting too.
        if (!isRelease)
            queue.post(new SequencedGesture(number, true));
    }

private:
    const int number;
    const bool isRelease;
};

// Scans the recorded pairs once, noting where each number's press and release fall, then checks
// that every number 0..count-1 was pressed once and in posting order, and released once after its
// press; releases may land anywhere after their press because they are delayed. A failed ASSERT
// returns from this helper only.
void checkEveryEventOnceInOrder(const test::RecordingProcessor& processor, int count)
{
    std::vector<int> pressed, releasedAt(static_cast<size_t>(count), -1),
        pressedAt(static_cast<size_t>(count), -1);
    const auto pairs = processor.pairs();
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        const int n = static_cast<int>(pairs[i].value);
        // Guards the vector indexing below against a value outside the posted range.
        ASSERT_TRUE(n >= 0 && n < count);
        if (pairs[i].code == 0x101)
        {
            ASSERT_EQ(pressedAt[static_cast<size_t>(n)], -1) << "pressed twice: " << n;
            pressedAt[static_cast<size_t>(n)] = static_cast<int>(i);
            pressed.push_back(n);
        }
        else
        {
            ASSERT_EQ(releasedAt[static_cast<size_t>(n)], -1) << "released twice: " << n;
            ASSERT_NE(pressedAt[static_cast<size_t>(n)], -1) << "released before pressed: " << n;
            releasedAt[static_cast<size_t>(n)] = static_cast<int>(i);
        }
    }

    ASSERT_EQ(pressed.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(pressed[static_cast<size_t>(i)], i) << "out of posting order";
        EXPECT_NE(releasedAt[static_cast<size_t>(i)], -1) << "never released: " << i;
    }
}

TEST(GestureQueueConcurrency, EveryEventReachesEveryProcessorOnceAndInOrder)
{
    constexpr int count = 6000;
    {
        // The inner scope destroys queue and handler before the final check, so any events still
        // held at that point must be deleted by the queue for it to pass.
        GestureQueue queue;
        test::RecordingProcessor first, second;
        queue.addProcessor(&first);
        queue.addProcessor(&second);
        GestureHandler handler(queue);
        handler.start();

        std::thread producer(
            [&queue]
            {
                for (int n = 0; n < count; ++n)
                {
                    // A flush after every third post (n = 2, 5, 8, ...) makes frames of three
                    // presses; the 500 µs pause every 200 posts varies the timing between the
                    // threads.
                    queue.post(new SequencedGesture(n, false));
                    if (n % 3 == 2)
                        queue.flush();
                    if (n % 200 == 0)
                        std::this_thread::sleep_for(std::chrono::microseconds(500));
                }
                // Keep the frames coming until every release has gone out.
                for (int frame = 0; frame < 2000; ++frame)
                {
                    queue.flush();
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    if (liveEvents.load() == 0)
                        break;
                }
            });
        producer.join();
        // The producer is joined first, so every frame has been flushed before the handler thread
        // ends.
        handler.stop();

        checkEveryEventOnceInOrder(first, count);
        checkEveryEventOnceInOrder(second, count);
        EXPECT_EQ(first.calls(), second.calls());
    }
    EXPECT_EQ(liveEvents.load(), 0);
}

TEST(GestureQueueConcurrency, PostsFromSeveralThreadsAreAllDelivered)
{
    constexpr int perThread = 1500;
    GestureQueue queue;
    test::RecordingProcessor processor;
    queue.addProcessor(&processor);
    GestureHandler handler(queue);
    handler.start();

    std::atomic<bool> producing{true};
    std::thread frames(
        [&]
        {
            while (producing.load())
            {
                queue.flush();
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
            for (int frame = 0; frame < 2000 && liveEvents.load() != 0; ++frame)
            {
                queue.flush();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    std::thread other(
        [&]
        {
            for (int n = 0; n < perThread; ++n)
                queue.post(new SequencedGesture(n, false));
        });
    for (int n = perThread; n < 2 * perThread; ++n)
        queue.post(new SequencedGesture(n, false));
    other.join();
    // Cleared only after both posting loops are done, so the frames thread's draining loop starts
    // after the last post.
    producing = false;
    frames.join();
    handler.stop();

    EXPECT_EQ(liveEvents.load(), 0);
    // 2 * perThread numbers, each a press and its release, make 4 * perThread pairs; order across
    // the two posting threads is not checked.
    EXPECT_EQ(processor.pairs().size(), static_cast<size_t>(4 * perThread));
}

} // namespace
} // namespace korvana
