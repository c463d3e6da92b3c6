/*
 * Drives a GestureQueue by hand on one thread through pass(), a flush followed by a dispatch, and
 * checks what reaches the processors: the first-flush handshake, disabling, per-processor order,
 * delayed release events, flushes made during a delivery, and deletion of held events on
 * destruction. The last test instead runs a GestureHandler thread against frames flushed from the
 * test thread. Most tests make one empty pass first so that the reader is idle before anything is
 * posted, so that what they check is not masked by the first flush only waking it.
 */
#include "RecordingProcessor.h"

#include "gestures/FingerSwipeGesture.h"
#include "gestures/FingerTapDoneGesture.h"
#include "gestures/FingerTapGesture.h"
#include "gestures/GestureHandler.h"
#include "gestures/GestureQueue.h"
#include "gestures/HandSeenGesture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace korvana
{
namespace
{
using test::pair;

/** Counts live instances so that tests can see every event deleted exactly once. */
class CountedGesture final : public Gesture
{
public:
    // Registers itself in the shared set; when defaults to 0, due at once, while a later time
    // keeps it held as a delayed event.
    CountedGesture(std::set<const Gesture*>& liveSet, int code, juce::int64 when = 0)
        : Gesture(1, when)
        , live(liveSet)
        , gestureCode(code)
    {
        live.insert(this);
    }

    // erase returns 1 only while this object is still in the set, so a second deletion fails here.
    ~CountedGesture() override { EXPECT_EQ(live.erase(this), 1u) << "deleted twice"; }

    bool deliverTo(GestureProcessor& processor) const override
    {
        return deliverOne(processor, gestureCode, on);
    }

private:
    std::set<const Gesture*>& live;
    const int gestureCode;
};

/** Drives a queue by hand: one flush and one dispatch pass per step. */
void pass(GestureQueue& queue)
{
    // Flush comes before dispatch because the reader only delivers what an earlier flush handed
    // over.
    queue.flush();
    queue.dispatch();
}

TEST(GestureQueue, FirstFlushOnlyWakesThenEveryFrameIsDeliveredOnTheNextPass)
{
    GestureQueue queue;
    test::RecordingProcessor processor;
    queue.addProcessor(&processor);

    queue.post(new HandSeenGesture(1));
    pass(queue); // the reader is not idle yet: nothing is exchanged
    EXPECT_TRUE(processor.calls().empty());

    // This flush hands over the event posted before the first pass, and the dispatch delivers it.
    pass(queue);
    EXPECT_EQ(processor.pairs(), std::vector<test::ProcessorCall>{pair(0x101, 1)});
}

TEST(GestureQueue, DisabledQueueDiscardsAndDeliversNothing)
{
    std::set<const Gesture*> live;
    GestureQueue queue;
    test::RecordingProcessor processor;
    queue.addProcessor(&processor);
    pass(queue);

    queue.post(new CountedGesture(live, 0x101));
    queue.disable();
    queue.post(new CountedGesture(live, 0x102));
    // The first event is still held by the queue; the one posted after disable() was deleted at
    // once.
    EXPECT_EQ(live.size(), 1u) << "the second event is discarded at once";

    pass(queue);
    pass(queue);
    // The event held from before disable() is never delivered either.
    EXPECT_TRUE(processor.calls().empty());
}

TEST(GestureQueue, TwoProcessorsReceiveEachEventInRegistrationOrder)
{
    GestureQueue queue;
    std::vector<std::string> order;

    struct NamedProcessor final : GestureProcessor
    {
        NamedProcessor(std::vector<std::string>& log, std::string n)
            : calls(log)
            , name(std::move(n))
        {
        }
        void beginGesture() override { calls.push_back(name + " begin"); }
        void processGesture(GestureCode code, float) override
        {
            calls.push_back(name + " " + std::to_string(code));
        }
        void endGesture() override { calls.push_back(name + " end"); }
        std::vector<std::string>& calls;
        std::string name;
    };

    NamedProcessor first(order, "a"), second(order, "b");
    queue.addProcessor(&first);
    // The expected log names only a and b, so a null registration must be ignored.
    queue.addProcessor(nullptr);
    queue.addProcessor(&second);
    pass(queue);

    queue.post(new HandSeenGesture(1));
    queue.post(new HandSeenGesture(2));
    pass(queue);

    // 257 and 258 are 0x101 and 0x102; each event goes to every processor, bracketed by begin and
    // end, before the next event starts.
    const std::vector<std::string> expected = {"a begin", "a 257",   "a end",   "b begin",
                                               "b 257",   "b end",   "a begin", "a 258",
                                               "a end",   "b begin", "b 258",   "b end"};
    EXPECT_EQ(order, expected);
}

TEST(GestureQueue, DoneEventIsNeverDeliveredBeforeTwentyMilliseconds)
{
    GestureQueue queue;
    test::RecordingProcessor processor;
    queue.addProcessor(&processor);
    pass(queue);

    queue.post(new FingerTapGesture(1));
    pass(queue);
    const auto pressedAt = juce::Time::currentTimeMillis();
    ASSERT_EQ(processor.pairs().size(), 1u);

    // Keep passing until the release arrives; it must not come early.
    while (processor.pairs().size() < 2)
    {
        const auto passStart = juce::Time::currentTimeMillis();
        pass(queue);
        if (processor.pairs().size() == 2)
        {
            // One millisecond below 20 is allowed for the granularity of the millisecond clock.
            EXPECT_GE(passStart, pressedAt + 20 - 1) << "released too early";
        }
        ASSERT_LT(juce::Time::currentTimeMillis() - pressedAt, 1000) << "release never came";
        juce::Thread::sleep(1);
    }
    EXPECT_EQ(processor.pairs().back(), pair(0x901, 0));
}

TEST(GestureQueue, DelayedEventJoinsTheWriteBufferOnTheFirstPostOrFlushOnceDue)
{
    GestureQueue queue;
    test::RecordingProcessor processor;
    queue.addProcessor(&processor);
    pass(queue);

    queue.post(new FingerTapDoneGesture(1)); // due in 20 ms
    queue.post(new HandSeenGesture(2));
    pass(queue);
    EXPECT_EQ(processor.pairs(), std::vector<test::ProcessorCall>{pair(0x102, 1)});

    // After 25 ms the done event is due; the next post moves it into the write buffer ahead of
    // itself, so 0x901 precedes 0x101.
    juce::Thread::sleep(25);
    queue.post(new HandSeenGesture(1)); // moves the due event in first
    pass(queue);
    const std::vector<test::ProcessorCall> expected = {pair(0x102, 1), pair(0x901, 0),
                                                       pair(0x101, 1)};
    EXPECT_EQ(processor.pairs(), expected);
}

TEST(GestureQueue, FlushDuringDeliveryLeavesNewEventsForALaterFlush)
{
    GestureQueue queue;

    // A processor that, while the first event is delivered, plays the
    // controller thread: it posts and flushes.
    struct ReentrantProcessor final : test::RecordingProcessor
    {
        GestureQueue* queue = nullptr;
        bool done = false;
        void processGesture(GestureCode code, float value) override
        {
            RecordingProcessor::processGesture(code, value);
            if (!done)
            {
                done = true;
                queue->post(new HandSeenGesture(2));
                // The reader is busy inside this delivery, so this flush is expected not to hand
                // the new event over.
                queue->flush();
            }
        }
    } processor;
    processor.queue = &queue;
    queue.addProcessor(&processor);
    pass(queue);

    queue.post(new HandSeenGesture(1));
    pass(queue);
    EXPECT_EQ(processor.pairs().size(), 1u) << "the new event waits in the write buffer";

    queue.dispatch(); // no flush since the pass ended: nothing new to read
    EXPECT_EQ(processor.pairs().size(), 1u);

    // The next flush finds the reader idle and hands over the event that waited.
    pass(queue);
    EXPECT_EQ(processor.pairs().back(), pair(0x102, 1));
}

TEST(GestureQueue, DestructionDeletesEveryHeldEventOnce)
{
    std::set<const Gesture*> live;
    {
        GestureQueue queue;
        test::RecordingProcessor processor;
        queue.addProcessor(&processor);
        pass(queue);

        queue.post(new CountedGesture(live, 0x101));
        queue.post(new CountedGesture(live, 0x102));
        queue.flush();                               // now in the read buffer, not yet delivered
        queue.post(new CountedGesture(live, 0x201)); // write buffer
        // Due a minute from now, so it stays delayed; the queue's destructor must delete events
        // held in the read buffer, the write buffer and the delay alike.
        queue.post(new CountedGesture(live, 0x202, juce::Time::currentTimeMillis() + 60000));
        EXPECT_EQ(live.size(), 4u);
        EXPECT_TRUE(processor.calls().empty());
    }
    EXPECT_TRUE(live.empty());
}

TEST(GestureQueue, PassStopsBeforeTheNextEventOnceDisabled)
{
    GestureQueue queue;
    struct DisablingProcessor final : test::RecordingProcessor
    {
        GestureQueue* queue = nullptr;
        void endGesture() override
        {
            RecordingProcessor::endGesture();
            // Disables the queue when the first event's delivery ends, so the pass must stop
            // before the second event.
            queue->disable();
        }
    } processor;
    processor.queue = &queue;
    queue.addProcessor(&processor);
    pass(queue);

    queue.post(new HandSeenGesture(1));
    queue.post(new HandSeenGesture(2));
    pass(queue);
    EXPECT_EQ(processor.pairs().size(), 1u);
}

TEST(GestureHandler, ThreadDeliversFlushedEventsAndTheirDoneFollowUps)
{
    GestureQueue queue;
    test::RecordingProcessor processor;
    queue.addProcessor(&processor);
    GestureHandler handler(queue);
    handler.start();

    queue.post(new FingerSwipeGesture(1, 0x30, 0x1000));
    // Gives the thread 2 s to deliver the swipe and its follow-up before the test gives up.
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;
    while (processor.pairs().size() < 2 && juce::Time::getMillisecondCounter() < deadline)
    {
        // The test thread plays the frame source; a flush every few milliseconds lets the delayed
        // follow-up come due and be handed over.
        queue.flush(); // a frame every few milliseconds
        juce::Thread::sleep(5);
    }
    handler.stop();
    EXPECT_FALSE(handler.isThreadRunning());

    const std::vector<test::ProcessorCall> expected = {pair(0x1731, 10), pair(0x1731, 0)};
    EXPECT_EQ(processor.pairs(), expected);
}

} // namespace
} // namespace korvana
