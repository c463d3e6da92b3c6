#include "tracking/leap/SourceWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace Leap;

namespace
{
using Clock = SourceWait::Clock;
using std::chrono::milliseconds;

/** Counts the answers to wake(), and on which thread they come. */
struct WokenSink : FrameSink
{
    void sourceConnected() override {}
    void sourceDisconnected() override {}
    void frameArrived(std::shared_ptr<FrameData>) override {}
    void sourceWoken() override
    {
        ++woken;
        thread = std::this_thread::get_id();
    }
    std::atomic<int> woken{0};
    std::thread::id thread;
};
} // namespace

TEST(SourceWaitConcurrency, WaitsForTheDeadlineAnsweringWakesOnItsOwnThread)
{
    SourceWait wait;
    WokenSink sink;

    // A deadline that has passed: at once, nothing to answer.
    EXPECT_TRUE(wait.until(Clock::now() - milliseconds(5), sink));
    EXPECT_EQ(sink.woken.load(), 0);

    // Woken while it waits: answered on the waiting thread, and the wait goes on
    // until the deadline.
    const auto start = Clock::now();
    auto waiting = std::async(std::launch::async,
                              [&]
                              {
                                  const bool due = wait.until(start + milliseconds(400), sink);
                                  return std::make_pair(due, std::this_thread::get_id());
                              });
    std::this_thread::sleep_for(milliseconds(50));
    wait.wake();
    for (int i = 0; i < 100 && sink.woken.load() == 0; ++i)
        std::this_thread::sleep_for(milliseconds(5));
    EXPECT_EQ(sink.woken.load(), 1);
    const auto [due, waiter] = waiting.get();
    EXPECT_TRUE(due);
    EXPECT_GE(Clock::now() - start, milliseconds(400));
    EXPECT_EQ(sink.thread, waiter);

    // A wake with nobody waiting is answered by the next wait.
    wait.wake();
    EXPECT_TRUE(wait.until(Clock::now() + milliseconds(20), sink));
    EXPECT_EQ(sink.woken.load(), 2);
    EXPECT_FALSE(wait.isStopped());
}

TEST(SourceWaitConcurrency, AStopEndsTheWaitAtOnceAndEveryWaitAfterIt)
{
    SourceWait wait;
    WokenSink sink;
    const auto start = Clock::now();
    auto waiting = std::async(std::launch::async,
                              [&] { return wait.until(start + std::chrono::hours(1), sink); });
    std::this_thread::sleep_for(milliseconds(50));
    wait.stop();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));

    EXPECT_TRUE(wait.isStopped());
    wait.wake(); // a stop wins over a wake
    EXPECT_FALSE(wait.until(Clock::now() + std::chrono::hours(1), sink));
    EXPECT_FALSE(wait.until(Clock::now() - milliseconds(1), sink));
    EXPECT_EQ(sink.woken.load(), 0);
}
