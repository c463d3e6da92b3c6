// The service's clock: frames behind it are refused, a clock that starts over is
// taken once per connection, and a service whose timestamps jump back and forth
// does not make the trackers let go of the hand and claim it again on every frame.

#include "tracking/FrameClock.h"
#include "HandTrackerRig.h"
#include "RecordingProcessor.h"
#include "gestures/GestureCode.h"
#include "gestures/GestureQueue.h"
#include "tracking/LeapHandler.h"
#include "tracking/SilentModeSoundPlayer.h"
#include "tracking/leap/FrameBuilder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace korvana
{
namespace
{
using Verdict = FrameClock::Verdict;

struct ClockCase
{
    const char* name;
    // A timestamp, or newConnection for a new connection before the next frame.
    std::vector<juce::int64> times;
    std::string verdicts; // a accept, r restart, x refuse; nothing for a connection
};

constexpr juce::int64 newConnection = std::numeric_limits<juce::int64>::min();
constexpr juce::int64 s = 1000000; // a second of service time

TEST(FrameClock, FramesBehindTheClockAreRefusedAndAStartOverIsTakenOncePerConnection)
{
    const auto maxTime = std::numeric_limits<juce::int64>::max();
    const ClockCase cases[] = {
        {"steady", {10 * s, 10 * s + 9000, 10 * s + 18000}, "aaa"},
        {"the same time twice", {10 * s, 10 * s}, "aa"},
        {"a little back: out of order", {10 * s, 10 * s - 3000, 10 * s + 1000}, "axa"},
        {"just a second back is still out of order", {10 * s, 9 * s}, "ax"},
        {"far back: started over", {60 * s, 5 * s, 5 * s + 9000}, "ara"},
        {"back and forth: one clock is followed",
         {60 * s, 0, 60 * s + 1000, 0, 60 * s + 2000, 0, 60 * s + 3000},
         "araxaxa"},
        {"a second start over in the same connection is refused",
         {60 * s, 5 * s, 7 * s, 2 * s, 7 * s + 1000},
         "araxa"},
        {"a new connection may start over again",
         {60 * s, 5 * s, 7 * s, newConnection, 2 * s, 2 * s + 1000},
         "arara"},
        {"the first frame of a connection starts over by however little",
         {10 * s, newConnection, 10 * s - 5000, 10 * s - 4000},
         "ara"},
        {"a connection that starts ahead just goes on", {10 * s, newConnection, 11 * s}, "aa"},
        {"the very first frame sets the clock", {-5 * s, -5 * s + 1000}, "aa"},
        {"extreme times do not overflow",
         {maxTime, 0, std::numeric_limits<juce::int64>::min() + 1},
         "arx"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FrameClock clock;
        std::string verdicts;
        for (const auto time : c.times)
        {
            if (time == newConnection)
            {
                clock.newConnection();
                continue;
            }
            const auto verdict = clock.admit(time);
            verdicts += verdict == Verdict::accept ? 'a' : verdict == Verdict::restart ? 'r' : 'x';
        }
        EXPECT_EQ(verdicts, c.verdicts);
    }
}

class JumpingClockTest : public ::testing::Test
{
protected:
    JumpingClockTest()
    {
        handler = std::make_unique<LeapHandler>(queue, std::make_unique<SilentModeSoundPlayer>());
        queue.addProcessor(&processor);
        queue.dispatch();
    }

    std::vector<test::ProcessorCall> drain()
    {
        queue.dispatch();
        queue.flush();
        queue.dispatch();
        const auto all = processor.pairs();
        std::vector<test::ProcessorCall> fresh(all.begin() + static_cast<std::ptrdiff_t>(consumed),
                                               all.end());
        consumed = all.size();
        return fresh;
    }

    /** A hand in view on frames whose every other timestamp is 0. */
    std::vector<test::ProcessorCall> jumpingFrames(int count, juce::int64 from)
    {
        std::vector<test::ProcessorCall> all;
        for (int i = 0; i < count; ++i)
        {
            const juce::int64 time = i % 2 == 0 ? from + i * 1000 : 0;
            handler->analyseFrame(builder.at(time).build());
            const auto fresh = drain();
            all.insert(all.end(), fresh.begin(), fresh.end());
        }
        return all;
    }

    static int countCategory(const std::vector<test::ProcessorCall>& pairs, int category)
    {
        return static_cast<int>(test::ofCategory(pairs, category).size());
    }

    GestureQueue queue;
    test::RecordingProcessor processor;
    std::unique_ptr<LeapHandler> handler;
    Leap::FrameBuilder builder;
    std::size_t consumed = 0;
};

TEST_F(JumpingClockTest, AHandOnAClockThatJumpsBackAndForthIsLetGoOnceNotOnEveryFrame)
{
    builder.hand(7, {60.0f, 200.0f, 0.0f}).fingers(2);
    handler->analyseFrame(builder.at(50 * s).build());
    ASSERT_EQ(handler->getTrackedHandId(2), 7);
    drain();

    const auto pairs = jumpingFrames(400, 50 * s + 10000);
    // The one start over lets the hand go and claims it again; nothing more.
    EXPECT_LE(countCategory(pairs, GestureCategory::presence), 2);
    // Mode changes come in pairs (the old one ends, the new one begins): the
    // stabilisation finishing, the hand going, and its stabilisation and trigger
    // mode once it is claimed again.
    EXPECT_LE(countCategory(pairs, GestureCategory::tracking), 8);
    EXPECT_LE(countCategory(pairs, GestureCategory::ping), 2);
    EXPECT_EQ(handler->getTrackedHandId(2), 7);

    // A new connection may start its clock over once more.
    handler->onConnect(handler->getController());
    handler->analyseFrame(builder.at(2000).build());
    const auto after = drain();
    EXPECT_EQ(countCategory(after, GestureCategory::ping), 1) << "a started-over clock pings";
}

TEST_F(JumpingClockTest, OnlyFramesTakenCountAsTheLastFrame)
{
    EXPECT_EQ(handler->getLastFrameTime(), 0);
    handler->analyseFrame(builder.at(50 * s).build());
    const auto taken = handler->getLastFrameTime();
    EXPECT_GT(taken, 0);

    juce::Thread::sleep(20);
    handler->analyseFrame(builder.at(50 * s - 1000).build()); // refused
    EXPECT_EQ(handler->getLastFrameTime(), taken);
    handler->analyseFrame(builder.at(50 * s + 1000).build());
    EXPECT_GT(handler->getLastFrameTime(), taken);
}

} // namespace
} // namespace korvana
