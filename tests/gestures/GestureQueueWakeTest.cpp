/*
 * Checks, step by step, when GestureQueue wakes its listener: each Step runs its post, flush and
 * dispatch actions on this thread, then compares the cumulative wake count and the number of
 * recorded calls of kind 'B' against the table.
 */
#include "RecordingProcessor.h"

#include "gestures/GestureQueue.h"
#include "gestures/HandSeenGesture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvana
{
namespace
{
/** Counts how often the queue wakes its handler. */
class CountingListener final : public GestureQueueListener
{
public:
    void gesturesQueued() override { ++wakes; }
    int wakes = 0;
};

/** What the analysing thread ('p' post, 'f' flush) and the handler ('d'
    dispatch) do, and the wake-ups and deliveries counted after it. */
struct Step
{
    const char* actions;
    int wakesSoFar;
    int deliveredSoFar;
    const char* why;
};
} // namespace

TEST(GestureQueueWake, TheHandlerWakesOnlyForEventsItCanDeliverNow)
{
    // The rows chain: the two events posted while the woken handler had not yet dispatched are
    // handed over by the later lone flush, which wakes it again (1 to 2) and lets the next
    // dispatch deliver both (1 to 3).
    const Step steps[] = {
        {"d", 0, 0, "the handler's first pass, before any frame, finds nothing"},
        {"f", 0, 0, "a frame without events wakes nobody"},
        {"pf", 1, 0, "a frame with an event wakes the idle handler"},
        {"ppf", 1, 0, "the handler has not delivered yet: waking it would find nothing"},
        {"d", 1, 1, "it delivers what it was woken for"},
        {"f", 2, 1, "the next frame hands over what waited"},
        {"d", 2, 3, "and it is delivered"},
        {"fff", 2, 3, "frames without events wake nobody"},
        {"d", 2, 3, "a dispatch without a hand-over delivers nothing"},
        {"ppf", 3, 3, "two events at once wake it once"},
        {"d", 3, 5, "both are delivered"},
    };

    GestureQueue queue;
    CountingListener listener;
    test::RecordingProcessor processor;
    queue.setListener(&listener);
    queue.addProcessor(&processor);
    for (const auto& step : steps)
    {
        SCOPED_TRACE(std::string(step.actions) + ": " + step.why);
        // Any character other than 'p' or 'f' dispatches.
        for (const char* action = step.actions; *action != 0; ++action)
        {
            if (*action == 'p')
                queue.post(new HandSeenGesture(1));
            else if (*action == 'f')
                queue.flush();
            else
                queue.dispatch();
        }
        const auto calls = processor.calls();
        EXPECT_EQ(listener.wakes, step.wakesSoFar);
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const test::ProcessorCall& c) { return c.kind == 'B'; }),
                  step.deliveredSoFar);
    }
    // Removed here because the processor is destroyed before the queue declared ahead of it.
    queue.removeProcessor(&processor);
}

} // namespace korvana
