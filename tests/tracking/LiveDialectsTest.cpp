// The live source on both dialects of the tracking service, each played by the
// loopback service on a free port: the classic service with its gestures and devices,
// and the current service's WebSocket bridge, which sends neither, serves one path
// only, goes down on a client message of 32 bytes or more and prints numbers with %f.

#include "BridgeFrameWriter.h"
#include "KorvanaProcess.h"
#include "LoopbackTrackingServer.h"

#include "tracking/leap/Controller.h"
#include "tracking/leap/LiveFrameSource.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

using korvana::BridgeFrameWriter;
using korvana::LoopbackTrackingServer;
using korvana::test::waitUntil;
using Leap::GestureOrigin;
using Leap::GestureRecognition;
using Leap::LiveStatus;
using Leap::ServiceDialect;

namespace
{
// Directory of the recorded sessions, supplied at build time.
const std::string recordingsDir = KORVANA_RECORDINGS_DIR;

using Frames = std::vector<LoopbackTrackingServer::RecordedFrame>;

// Re-encodes each recorded frame with BridgeFrameWriter::write and keeps its timestamp, so the
// output has the same length and order as the input.
Frames bridgeForm(const Frames& frames)
{
    Frames written;
    for (const auto& frame : frames)
        written.push_back({BridgeFrameWriter::write(frame.json), frame.timestamp});
    return written;
}

/** The gesture ids in the recorded frames. */
std::set<std::int32_t> recordedGestureIds(const Frames& frames)
{
    // One parser is reused for every frame. A frame without a gestures array fails get() and adds
    // nothing.
    std::set<std::int32_t> ids;
    simdjson::dom::parser parser;
    for (const auto& frame : frames)
    {
        simdjson::dom::array gestures;
        if (parser.parse(frame.json)["gestures"].get_array().get(gestures) == simdjson::SUCCESS)
            for (auto g : gestures)
                ids.insert(std::int32_t(int64_t(g["id"])));
    }
    return ids;
}

/** Counts the frames and keeps the gesture ids the controller publishes. */
class Seen : public Leap::Listener
{
public:
    // Frames can arrive while the test thread reads the counts, so every access to the counters
    // takes the lock.
    void onFrame(const Leap::Controller& controller) override
    {
        const auto frame = controller.frame();
        std::lock_guard<std::mutex> l(lock);
        ++frames;
        for (const auto& g : frame.gestures())
            gestureIds.insert(g.id());
    }
    int frameCount() const
    {
        std::lock_guard<std::mutex> l(lock);
        return frames;
    }
    std::set<std::int32_t> ids() const
    {
        std::lock_guard<std::mutex> l(lock);
        return gestureIds;
    }

private:
    // mutable so that the const readers can lock it.
    mutable std::mutex lock;
    int frames = 0;
    std::set<std::int32_t> gestureIds;
};

/** A service on a free port in one dialect, and a controller on a live source. */
struct Rig
{
    // For the bridge dialect, the loopback is made to serve only /v6.json and to take messages
    // only under 32 bytes. Passing a different path therefore makes the connection fail.
    explicit Rig(ServiceDialect dialect, const std::string& path = "/v6.json",
                 int firstRetryMs = 250)
    {
        if (dialect == ServiceDialect::bridge)
        {
            service.setServedPath("/v6.json");
            service.setMessageLimit(32);
        }
        Leap::LiveFrameSource::Options options;
        options.address = "ws://127.0.0.1:" + std::to_string(service.getPort()) + path;
        options.firstRetryMs = firstRetryMs;
        auto live = std::make_unique<Leap::LiveFrameSource>(options);
        source = live.get();
        // All four gesture types are enabled, so either origin has swipes and taps to produce.
        for (auto type : {Leap::Gesture::TYPE_SWIPE, Leap::Gesture::TYPE_CIRCLE,
                          Leap::Gesture::TYPE_KEY_TAP, Leap::Gesture::TYPE_SCREEN_TAP})
            controller.enableGesture(type);
        // The listener is added before the source is handed over, so no early frame goes
        // uncounted.
        controller.addListener(seen);
        controller.setFrameSource(std::move(live));
    }

    // seen is declared last, so it is destroyed first. It must be removed from the controller
    // before that happens, and the source is stopped before the service goes away.
    ~Rig()
    {
        controller.removeListener(seen);
        controller.stopFrameSource();
    }

    /** The service's opening on the newest connection. */
    void open(ServiceDialect dialect)
    {
        if (dialect == ServiceDialect::bridge)
            service.send(BridgeFrameWriter::versionMessage());
        else
        {
            service.send(LoopbackTrackingServer::versionMessage());
            service.send(LoopbackTrackingServer::deviceEvent(true, true));
        }
    }

    LoopbackTrackingServer service;
    Leap::Controller controller;
    // Points into the source the controller took over. It stays valid while the controller holds
    // it.
    Leap::LiveFrameSource* source = nullptr;
    Seen seen;
};
} // namespace

TEST(LiveDialects, EachConnectionGetsItsGesturesFromWhereTheyAre)
{
    // The wave recording holds 111 frames. The waits below count on that number.
    const auto wave = LoopbackTrackingServer::loadRecording(recordingsDir + "/wave.json");
    ASSERT_EQ(wave.size(), 111u);
    const auto recordedIds = recordedGestureIds(wave);
    ASSERT_FALSE(recordedIds.empty());

    // Expected origin for each pair. The classic service supplies gestures under automatic and
    // service. The bridge has none, so automatic falls back to built-in, and service yields none.
    // builtIn gives built-in on both dialects.
    struct Case
    {
        ServiceDialect dialect;
        GestureRecognition choice;
        GestureOrigin expected;
    } cases[] = {
        {ServiceDialect::classic, GestureRecognition::automatic, GestureOrigin::service},
        {ServiceDialect::bridge, GestureRecognition::automatic, GestureOrigin::builtIn},
        {ServiceDialect::classic, GestureRecognition::service, GestureOrigin::service},
        {ServiceDialect::bridge, GestureRecognition::service, GestureOrigin::none},
        {ServiceDialect::classic, GestureRecognition::builtIn, GestureOrigin::builtIn},
        {ServiceDialect::bridge, GestureRecognition::builtIn, GestureOrigin::builtIn},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("dialect " + std::to_string(int(c.dialect)) + ", choice " +
                     std::to_string(int(c.choice)));
        // A fresh Rig for each case gives each case its own service, port and connection.
        Rig rig(c.dialect);
        // The choice is set before the service opens the connection.
        rig.controller.setGestureRecognition(c.choice);
        ASSERT_TRUE(rig.service.waitForConnections(1));
        rig.open(c.dialect);
        rig.service.sendFrames(c.dialect == ServiceDialect::bridge ? bridgeForm(wave) : wave,
                               false);
        // Waits up to 10 s for all 111 frames to be published.
        ASSERT_TRUE(waitUntil([&] { return rig.seen.frameCount() >= 111; }, 10000));

        EXPECT_EQ(rig.source->getDialect(), c.dialect);
        EXPECT_EQ(rig.controller.gestureOrigin(), c.expected);
        const auto ids = rig.seen.ids();
        if (c.expected == GestureOrigin::none)
        {
            EXPECT_TRUE(ids.empty());
        }
        else
        {
            // At least four distinct gesture ids must appear.
            EXPECT_GE(ids.size(), 4u) << "a wave of swipes and taps";
        }
        // The service's gestures pass with their own ids.
        if (c.expected == GestureOrigin::service)
        {
            // std::includes needs sorted ranges. Both are std::set, so this checks that every
            // published id appears in the recording.
            EXPECT_TRUE(
                std::includes(recordedIds.begin(), recordedIds.end(), ids.begin(), ids.end()));
        }

        // Everything sent reached the bridge whole and harmless.
        EXPECT_FALSE(rig.service.hasCrashed());
        for (const auto& request : rig.service.getReceived())
        {
            // Every request stays under the bridge's 32-byte limit. It contains no space, percent
            // sign or newline, and no "optimize".
            EXPECT_LT(request.size(), 32u) << request;
            EXPECT_EQ(request.find_first_of(" %\n"), std::string::npos) << request;
            EXPECT_EQ(request.find("optimize"), std::string::npos) << request;
        }
        // Exactly three requests reached the service: the opening ones the source sends on each
        // connection.
        EXPECT_EQ(rig.service.getReceived().size(), 3u);
    }
}

TEST(LiveDialects, UnreadableFramesAreSkippedAndCountedAndTheStreamGoesOn)
{
    const auto frames =
        bridgeForm(LoopbackTrackingServer::loadRecording(recordingsDir + "/wave.json"));
    Rig rig(ServiceDialect::bridge);
    ASSERT_TRUE(rig.service.waitForConnections(1));
    rig.open(ServiceDialect::bridge);
    int bad = 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        rig.service.send(frames[i].json);
        // After frames 5, 25, 45, 65, 85 and 105 of the 111, a spoiled copy follows the good one.
        // That makes six bad messages in all.
        if (i % 20 == 5)
        {
            // A value %f prints for a broken number, or one JavaScript would print.
            auto spoilt = frames[i].json;
            // 17 is the length of the key text including its quotes, colon and space. The replace
            // spans from there to the next comma, which is the number.
            const auto at = spoilt.find("\"pinchDistance\": ") + 17;
            spoilt.replace(at, spoilt.find(',', at) - at,
                           bad % 3 == 0   ? "nan"
                           : bad % 3 == 1 ? "-nan"
                                          : "undefined");
            rig.service.send(spoilt);
            ++bad;
        }
    }
    // Only the good frames are waited for. The spoiled copies are not expected to count as frames.
    ASSERT_TRUE(waitUntil([&] { return rig.seen.frameCount() >= int(frames.size()); }, 10000));
    EXPECT_GE(bad, 5);
    // Each spoiled copy is counted as dropped and as skipped. The stream stays in the streaming
    // state on its first and only connection.
    EXPECT_EQ(rig.source->getDroppedMessageCount(), bad);
    const auto status = rig.source->getStatus();
    EXPECT_EQ(status.skipped, bad);
    EXPECT_EQ(status.frames, static_cast<std::int64_t>(frames.size()));
    EXPECT_EQ(status.state, LiveStatus::State::streaming);
    EXPECT_EQ(rig.source->getConnectionCount(), 1);
}

TEST(LiveDialects, AWrongPathIsToldAndTriedAgainAtGrowingIntervals)
{
    // The service serves only /v6.json, so every attempt at /v5.json is refused.
    Rig rig(ServiceDialect::bridge, "/v5.json");
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitUntil([&] { return rig.service.getWrongPathCount() >= 4; }, 15000));
    const auto took = std::chrono::steady_clock::now() - started;
    // Upgraded, dropped, tried again: after 0.25, 0.5 and 1 s at the least; a busy
    // loop would have come round a thousand times by now.
    EXPECT_GE(took, std::chrono::milliseconds(1700));
    EXPECT_TRUE(waitUntil(
        [&] { return rig.source->getStatus().state == LiveStatus::State::closedAtOnce; }, 5000));
    EXPECT_EQ(rig.service.getConnectionCount(), 0);
    EXPECT_FALSE(rig.controller.isConnected());
    EXPECT_GE(rig.source->getStatus().attempts, 4);
}

TEST(LiveDialects, NoServiceIsToldAndOneThatComesLaterIsFound)
{
    int port = 0;
    {
        // The probe is destroyed at the end of the block, releasing its port for the source to aim
        // at.
        LoopbackTrackingServer probe; // a port that was free a moment ago
        port = probe.getPort();
    }
    Leap::Controller controller;
    Leap::LiveFrameSource::Options options;
    options.address = "ws://127.0.0.1:" + std::to_string(port) + "/v6.json";
    // Short retry intervals (50 ms first, at most 200 ms) let two failed attempts and the later
    // reconnection happen quickly.
    options.firstRetryMs = 50;
    options.longestRetryMs = 200;
    auto live = std::make_unique<Leap::LiveFrameSource>(options);
    auto* source = live.get();
    controller.setFrameSource(std::move(live));
    EXPECT_TRUE(waitUntil(
        [&]
        {
            const auto status = source->getStatus();
            return status.state == LiveStatus::State::noService && status.attempts >= 2;
        },
        10000));

    // The service starts on the same port after the failures. A later retry of the source finds
    // it.
    LoopbackTrackingServer service(port);
    ASSERT_TRUE(service.isListening());
    ASSERT_TRUE(service.waitForConnections(1));
    service.send(BridgeFrameWriter::versionMessage());
    const auto wave = LoopbackTrackingServer::loadRecording(recordingsDir + "/wave.json");
    // Twenty bridge-form frames are enough for the controller to count as connected.
    service.sendFrames(bridgeForm({wave.begin(), wave.begin() + 20}), false);
    EXPECT_TRUE(waitUntil([&] { return controller.isConnected(); }, 10000));
    const auto status = source->getStatus();
    EXPECT_EQ(status.state, LiveStatus::State::streaming);
    EXPECT_EQ(status.dialect, ServiceDialect::bridge);
    controller.stopFrameSource();
}

TEST(LiveDialects, AConnectionDroppedWithoutACloseFrameIsTriedAgain)
{
    const auto wave = LoopbackTrackingServer::loadRecording(recordingsDir + "/wave.json");
    Rig rig(ServiceDialect::bridge);
    ASSERT_TRUE(rig.service.waitForConnections(1));
    rig.open(ServiceDialect::bridge);
    rig.service.sendFrames(bridgeForm({wave.begin(), wave.begin() + 10}), false);
    ASSERT_TRUE(waitUntil([&] { return rig.controller.isConnected(); }, 10000));
    // The connection is ended without a close frame.
    rig.service.dropConnection();
    ASSERT_TRUE(waitUntil([&] { return !rig.controller.isConnected(); }, 10000));
    // Frames had come, so it tries again soon.
    ASSERT_TRUE(rig.service.waitForConnections(2, 5000));
    rig.open(ServiceDialect::bridge);
    rig.service.sendFrames(bridgeForm({wave.begin() + 10, wave.begin() + 20}), false);
    EXPECT_TRUE(waitUntil([&] { return rig.controller.isConnected(); }, 10000));
    EXPECT_EQ(rig.source->getConnectionCount(), 2);
}

TEST(LiveDialects, AServiceThatSendsNoFramesIsTold)
{
    // With the opening sent but no frames, both dialects must reach noFrames and still report
    // their dialect.
    for (const auto dialect : {ServiceDialect::classic, ServiceDialect::bridge})
    {
        SCOPED_TRACE(int(dialect));
        Rig rig(dialect);
        ASSERT_TRUE(rig.service.waitForConnections(1));
        rig.open(dialect);
        EXPECT_TRUE(waitUntil(
            [&] { return rig.source->getStatus().state == LiveStatus::State::noFrames; }, 10000));
        EXPECT_EQ(rig.source->getStatus().dialect, dialect);
        // The classic service reported a streaming device, so the controller counts as
        // connected; frames still do not come.
        EXPECT_EQ(rig.controller.isConnected(), dialect == ServiceDialect::classic);
    }
}

TEST(LiveDialectsConcurrency, TheStatusAndTheGestureChoiceMeetTheFramesFromOtherThreads)
{
    const auto frames =
        bridgeForm(LoopbackTrackingServer::loadRecording(recordingsDir + "/wave.json"));
    Rig rig(ServiceDialect::bridge);
    // statusReader returns a callable that can be read from another thread, the way a UI timer
    // would read it.
    const auto readStatus = rig.source->statusReader();
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    // The window's timer reads the status; the preferences change the choice.
    std::thread reader(
        [&]
        {
            while (!done)
            {
                const auto status = readStatus();
                // The values read while frames flow must stay in range: the frame count never
                // negative, and the origin never ordered after none.
                if (status.frames < 0 || rig.controller.gestureOrigin() > GestureOrigin::none)
                    ADD_FAILURE();
                ++reads;
            }
        });
    std::thread chooser(
        [&]
        {
            for (int i = 0; !done; ++i)
            {
                // The casts cycle the choice through the values 0, 1 and 2 while frames are being
                // processed.
                rig.controller.setGestureRecognition(static_cast<GestureRecognition>(i % 3));
                std::this_thread::yield();
            }
        });
    ASSERT_TRUE(rig.service.waitForConnections(1));
    rig.open(ServiceDialect::bridge);
    rig.service.sendFrames(frames, false);
    EXPECT_TRUE(waitUntil([&] { return rig.seen.frameCount() >= int(frames.size()); }, 20000));
    // done stops both loops. They are joined before the final checks and before the Rig goes away.
    done = true;
    reader.join();
    chooser.join();
    EXPECT_GT(reads.load(), 0);
    // After all the concurrent reads and choice changes, every frame must be counted.
    EXPECT_EQ(readStatus().frames, static_cast<std::int64_t>(frames.size()));
}
