/*
 * Checks that a Controller runs its frame source on one thread and delivers every listener
 * callback on that same thread, and that a listener added while a source is idle is greeted within
 * seconds. ThreadNotingSource records the thread its run executes on, then plays a connect, five
 * frames and a disconnect. ThreadListener gathers the set of threads its callbacks ran on. The
 * second test builds each source kind, lets it settle into a long wait, adds a late listener, then
 * checks that listener's events, its thread name and how quickly the source stops.
 */
#include "LeapTestListener.h"
#include "LoopbackTrackingServer.h"
#include "tracking/leap/Controller.h"
#include "tracking/leap/DemoFrameSource.h"
#include "tracking/leap/FrameBuilder.h"
#include "tracking/leap/LiveFrameSource.h"
#include "tracking/leap/QueuedFrameSource.h"
#include "tracking/leap/RecordedFrameSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

using namespace Leap;
using korvana::test::LeapTestListener;

namespace
{
/** Delivers a connection with a few frames and notes the thread that ran it. */
class ThreadNotingSource : public FrameSource
{
public:
    void run(FrameSink& sink) override
    {
        // Recorded before any sink call, so the test can compare every callback thread against the
        // thread that delivered them.
        runThread = std::this_thread::get_id();
        sink.sourceConnected();
        FrameBuilder b(1000);
        b.hand(1, {0, 200, 0});
        // Every frame carries the one hand, each built after a further after(10000) step on the
        // same builder.
        for (int i = 0; i < 5; ++i)
            sink.frameArrived(std::make_shared<FrameData>(*b.after(10000).build().records()));
        sink.sourceDisconnected();
        ran = true;
    }
    void stop() override {}
    void wake() override {}
    bool providesGestures() const override { return true; }

    // Atomic because the source thread writes these fields and the test thread reads them once
    // waitForSourceToEnd returns.
    std::atomic<std::thread::id> runThread{};
    std::atomic<bool> ran{false};
};

/** Notes the thread of every callback. */
class ThreadListener : public Listener
{
public:
    void onInit(const Controller&) override { note(); }
    void onConnect(const Controller&) override { note(); }
    void onFrame(const Controller&) override { note(); }
    void onDisconnect(const Controller&) override { note(); }

    // Returns a copy taken under the lock, because callbacks on the source thread may still be
    // inserting.
    std::set<std::thread::id> threads()
    {
        std::lock_guard<std::mutex> l(mutex);
        return seen;
    }

private:
    void note()
    {
        std::lock_guard<std::mutex> l(mutex);
        seen.insert(std::this_thread::get_id());
    }
    std::mutex mutex;
    std::set<std::thread::id> seen;
};

// Holds frames at 0 and 60000000, so a source playing it must wait a minute after the first frame,
// as the case names say.
std::shared_ptr<const Recording> twoFramesAMinuteApart()
{
    std::string error;
    return Recording::fromJson(R"({"metadata": {"formatVersion": 2},
                                   "frames": [["timestamp", "id"], [0, 1], [60000000, 2]]})",
                               error);
}
} // namespace

TEST(ControllerSourceConcurrency, ListenersHearTheSourceOnTheThreadThatReadsIt)
{
    ThreadListener listener;
    Controller controller;
    controller.addListener(listener);
    auto owned = std::make_unique<ThreadNotingSource>();
    // The raw pointer is taken before ownership moves into the controller, so ran and runThread
    // can still be read afterwards.
    auto* source = owned.get();
    controller.setFrameSource(std::move(owned));
    ASSERT_TRUE(controller.waitForSourceToEnd(5000));
    ASSERT_TRUE(source->ran.load());
    // Init, the connection, every frame and the disconnect: all on the one
    // thread that ran the source, with no hand-over in between.
    EXPECT_EQ(listener.threads(), std::set<std::thread::id>{source->runThread.load()});
    controller.removeListener(listener);
}

TEST(ControllerSourceConcurrency, AListenerAddedWhileTheSourceWaitsIsWelcomedAtOnce)
{
    int freePort = 0;
    {
        // Binding and then closing the probe at the end of this block gives a port with no
        // listener, so the live source fails to connect and goes into its retry wait.
        korvana::LoopbackTrackingServer probe; // a port that was free a moment ago
        freePort = probe.getPort();
    }
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<FrameSource>()> make;
        // Chooses whether the test waits for a first frame and whether the late listener should
        // also hear connect.
        bool connects;
    };
    const Case cases[] = {
        {"queued, nothing queued", [] { return std::make_unique<QueuedFrameSource>(); }, false},
        {"recorded, waiting a minute for its next frame",
         []
         {
             return std::make_unique<RecordedFrameSource>(twoFramesAMinuteApart(),
                                                          RecordedFrameSource::Options{});
         },
         true},
        {"demo, waiting a minute for its next frame",
         []
         {
             return std::make_unique<DemoFrameSource>(
                 std::vector<std::shared_ptr<const Recording>>{twoFramesAMinuteApart()}, nullptr);
         },
         true},
        {"live, waiting a minute to try again",
         [freePort]
         {
             LiveFrameSource::Options options;
             options.address = "ws://127.0.0.1:" + std::to_string(freePort) + "/v6.json";
             // Setting both delays to a minute puts the next attempt far beyond the two-second
             // limits checked below.
             options.firstRetryMs = options.longestRetryMs = 60000;
             return std::make_unique<LiveFrameSource>(options);
         },
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LeapTestListener early, late;
        Controller controller;
        controller.addListener(early);
        controller.setFrameSource(c.make());
        // A connecting source is known to be waiting once the early listener sees a frame; the
        // others are given 200 ms to reach their wait.
        if (c.connects)
            ASSERT_TRUE(early.waitFor("frame"));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(200)); // now waiting

        const auto added = std::chrono::steady_clock::now();
        controller.addListener(late);
        ASSERT_TRUE(late.waitFor(c.connects ? "connect" : "init", 5000));
        // Under two seconds shows the late listener was not held back until the minute-long wait
        // ended.
        EXPECT_LT(std::chrono::steady_clock::now() - added, std::chrono::seconds(2));
        // No frame is expected, because none arrives while the source waits.
        EXPECT_EQ(late.eventsSoFar(), c.connects ? (std::vector<std::string>{"init", "connect"})
                                                 : (std::vector<std::string>{"init"}));
        for (const auto& thread : late.threadsSoFar())
            EXPECT_EQ(thread, "SDK thread");

        const auto stopping = std::chrono::steady_clock::now();
        // Stopping must also interrupt the minute-long wait, and the same two-second limit checks
        // that it does.
        controller.stopFrameSource();
        EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(2));
        controller.removeListener(early);
        controller.removeListener(late);
    }
}
