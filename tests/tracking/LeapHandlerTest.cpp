/*
 * Tests of LeapHandler, which links a Leap controller to a GestureQueue. On connect it configures
 * gesture values, enables gesture types and asks for background frames. It reports connection
 * changes to its state listeners and turns analysed frames into gesture codes, including a ping,
 * for the queue's processors. It also scales document settings into per-tracker tuning and takes
 * preference and mode changes from any thread. The fixture keeps a raw pointer to the silent sound
 * player to count requests, and drain() returns only the processor calls recorded since the
 * previous drain. The concurrency test at the end changes settings from a second thread while
 * frames arrive.
 */
#include "tracking/LeapHandler.h"
#include "HandTrackerRig.h"
#include "RecordingProcessor.h"
#include "document/DocumentConfig.h"
#include "gestures/GestureCode.h"
#include "gestures/GestureHandler.h"
#include "gestures/GestureQueue.h"
#include "tracking/SilentModeSoundPlayer.h"
#include "tracking/leap/Config.h"
#include "tracking/leap/FrameBuilder.h"
#include "tracking/leap/QueuedFrameSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvana
{
namespace
{

/** Records every state change it hears, under its own lock. */
class StateRecorder : public ControllerStateListener
{
public:
    // log and lock are references shared with the test, because callbacks arrive on the
    // controller's thread while the test reads the log.
    StateRecorder(std::string nameToUse, std::vector<std::string>& logToUse, std::mutex& lockToUse)
        : name(std::move(nameToUse))
        , log(logToUse)
        , lock(lockToUse)
    {
    }

    void controllerStateChanged(bool connected) override
    {
        {
            const std::lock_guard<std::mutex> l(lock);
            log.push_back(name + (connected ? "+" : "-"));
        }
        // The hook runs after the log lock is released, so it can call into the handler without
        // holding that lock.
        if (onCall)
            onCall(connected);
    }

    std::function<void(bool)> onCall;

private:
    std::string name;
    std::vector<std::string>& log;
    std::mutex& lock;
};

class LeapHandlerTest : public ::testing::Test
{
protected:
    LeapHandlerTest()
    {
        auto sound = std::make_unique<SilentModeSoundPlayer>();
        // The raw pointer is taken before the handler takes ownership, and it is used later to
        // count sound requests.
        player = sound.get();
        handler = std::make_unique<LeapHandler>(queue, std::move(sound));
        queue.addProcessor(&processor);
        queue.dispatch(); // reader idle: the first flush hands over
    }

    /** Gives the controller a source fed from this test. */
    Leap::QueuedFrameSource& useQueuedSource()
    {
        auto owned = std::make_unique<Leap::QueuedFrameSource>(true);
        auto& ref = *owned;
        // The returned reference stays valid only while the controller owns this source.
        handler->getController().setFrameSource(std::move(owned));
        return ref;
    }

    std::vector<test::ProcessorCall> drain()
    {
        queue.dispatch();
        queue.flush();
        queue.dispatch();
        const auto all = processor.pairs();
        std::vector<test::ProcessorCall> fresh(all.begin() + static_cast<std::ptrdiff_t>(consumed),
                                               all.end());
        // consumed counts the calls earlier drains returned; after a drain that saw three calls,
        // the next one starts at index 3.
        consumed = all.size();
        return fresh;
    }

    std::vector<std::string> logged()
    {
        const std::lock_guard<std::mutex> l(logLock);
        return log;
    }

    GestureQueue queue;
    test::RecordingProcessor processor;
    SilentModeSoundPlayer* player = nullptr;
    std::unique_ptr<LeapHandler> handler;
    std::size_t consumed = 0;
    std::vector<std::string> log;
    std::mutex logLock;
};

TEST_F(LeapHandlerTest, ConfiguresAllGestureValuesOnConnect)
{
    auto& source = useQueuedSource();
    source.connect();
    ASSERT_TRUE(source.waitUntilDelivered());

    auto config = handler->getController().config();
    // Saving at least once shows the configuration on connect ran through to the end.
    EXPECT_GE(config.saveCount(), 1);
    EXPECT_FLOAT_EQ(config.getFloat("Gesture.Swipe.MinVelocity"), 700.0f);
    EXPECT_FLOAT_EQ(config.getFloat("Gesture.Circle.MinArc"), 4.712389f);
    EXPECT_FLOAT_EQ(config.getFloat("Gesture.ScreenTap.MinDistance"), 5.0f);
    for (auto type : {Leap::Gesture::TYPE_SWIPE, Leap::Gesture::TYPE_CIRCLE,
                      Leap::Gesture::TYPE_KEY_TAP, Leap::Gesture::TYPE_SCREEN_TAP})
        EXPECT_TRUE(handler->getController().isGestureEnabled(type)) << type;
    EXPECT_TRUE(
        (handler->getController().policyFlags() & Leap::Controller::POLICY_BACKGROUND_FRAMES) != 0);
}

TEST_F(LeapHandlerTest, ConfigurationStopsAtTheFirstFailingValueAndDoesNotSave)
{
    auto config = handler->getController().config();
    // The refusal is made through a handle that shares state with the controller's config, before
    // the source connects.
    config.setRefused("Gesture.Circle.MinRadius", true);
    auto& source = useQueuedSource();
    source.connect();
    ASSERT_TRUE(source.waitUntilDelivered());

    // Configuration stops at the refused key: values set before it (swipe velocity) stay set,
    // those after it keep their defaults, and save never runs.
    EXPECT_EQ(config.saveCount(), 0);
    EXPECT_FLOAT_EQ(config.getFloat("Gesture.Swipe.MinVelocity"), 700.0f); // before the failure
    EXPECT_FLOAT_EQ(config.getFloat("Gesture.KeyTap.MinDownVelocity"),
                    Leap::Config::defaultValue(Leap::Config::KeyTapMinDownVelocity)); // after it
}

TEST_F(LeapHandlerTest, StateListenersHearAtOnceAndThenFromTheLastAddedToTheFirst)
{
    StateRecorder a("a", log, logLock), b("b", log, logLock), c("c", log, logLock);
    handler->addControllerStateListener(&a);
    handler->addControllerStateListener(&b);
    handler->addControllerStateListener(&c);
    // Adding a listener tells it the current state at once ("c-" while disconnected); the single
    // "c+" later shows that c was not added twice.
    handler->addControllerStateListener(&c); // already present: told again, not added twice
    EXPECT_EQ(logged(), (std::vector<std::string>{"a-", "b-", "c-", "c-"}));

    // b removes itself during the call; the walk goes on with a.
    b.onCall = [&](bool connected)
    {
        if (connected)
            handler->removeControllerStateListener(&b);
    };
    auto& source = useQueuedSource();
    source.connect();
    ASSERT_TRUE(source.waitUntilDelivered());
    source.disconnect();
    ASSERT_TRUE(source.waitUntilDelivered());
    // Changing the source may itself report a disconnection first; only the
    // connection and the final disconnection matter here.
    auto all = logged();
    // The first four entries are the immediate notifications from registration, so the search
    // starts after them.
    const auto connected = std::find(all.begin() + 4, all.end(), "c+");
    ASSERT_NE(connected, all.end());
    // Notifications go from the last-added listener to the first: c, b, a.
    EXPECT_EQ(std::vector<std::string>(connected, all.end()),
              (std::vector<std::string>{"c+", "b+", "a+", "c-", "a-"}));

    handler->removeControllerStateListener(&c);
    // Destroying the handler tells the remaining listener a that the controller is disconnected.
    handler.reset();
    EXPECT_EQ(logged().back(), "a-"); // told on destruction
}

TEST_F(LeapHandlerTest, PingsAboutOnceASecondEvenAfterStop)
{
    Leap::FrameBuilder builder(2000000);
    builder.hand(3, {40.0f, 200.0f, 0.0f});
    const auto ping = test::pair(GestureCategory::ping, 1.0f);

    // The first frame at 2000000 yields one ping, and hand 3 at positive x becomes tracker 2's
    // hand.
    handler->analyseFrame(builder.build());
    auto pairs = drain();
    EXPECT_EQ(test::countCode(pairs, ping.code, 1.0f), 1);
    EXPECT_EQ(handler->getTrackedHandId(2), 3);

    handler->analyseFrame(builder.at(3000000).build()); // exactly one second: no ping
    EXPECT_EQ(test::countCode(drain(), ping.code, 1.0f), 0);

    handler->stop();
    EXPECT_FALSE(handler->isActive());
    builder.removeHand(3).hand(4, {-40.0f, 200.0f, 0.0f});
    // This frame is 1000001 past the last ping, just over one second, so it pings; the frame at
    // 3500000 does not.
    handler->analyseFrame(builder.at(3000001).build());
    handler->analyseFrame(builder.at(3500000).build());
    queue.flush(); // analysis (and its flush) no longer runs
    pairs = drain();
    EXPECT_EQ(pairs, std::vector<test::ProcessorCall>{ping});
    // Frames after stop() only ping: hand 4 is never assigned to tracker 1, and tracker 2 still
    // holds hand 3.
    EXPECT_EQ(handler->getTrackedHandId(1), -1);
    EXPECT_EQ(handler->getTrackedHandId(2), 3); // not even lost any more
}

TEST_F(LeapHandlerTest, DocumentSettingsAreScaledIntoEachTrackersUnits)
{
    const auto config = DocumentConfig()
                            .withLeftXaxisSpeed(23)
                            .withLeftZaxisRest(30)
                            .withRightYaxisMoveLikeGamepad(true)
                            .withLeftDefaultToTriggerMode(false)
                            .withRightTrackFrontMostFinger(true)
                            .withFingersForOpen(4)
                            .withRightTriggerInclinePitchRest(100)
                            .withLeftSteeringInclineRollSpeed(0);
    handler->applyDocumentConfig(config);
    const auto left = handler->getTuning(1);
    const auto right = handler->getTuning(2);

    EXPECT_FLOAT_EQ(left.axisSpeed[0], 1.0f);  // (23 + 4) / 27
    // Speed maps as (value + 4) / 27, so the default 50 gives 54 / 27 = 2.0.
    EXPECT_FLOAT_EQ(left.axisSpeed[1], 2.0f);  // default 50
    EXPECT_FLOAT_EQ(right.axisSpeed[0], 2.0f); // the right side keeps its own values
    EXPECT_FLOAT_EQ(left.axisRest[2], 30.0f);
    EXPECT_FLOAT_EQ(left.axisRest[0], 15.0f);
    EXPECT_FALSE(left.moveLikeGamepad[1]);
    EXPECT_TRUE(right.moveLikeGamepad[1]);
    EXPECT_TRUE(left.moveLikeGamepad[2]);
    EXPECT_FALSE(left.defaultToTriggerMode);
    EXPECT_TRUE(right.defaultToTriggerMode);
    EXPECT_FALSE(left.trackFrontMostFinger);
    EXPECT_TRUE(right.trackFrontMostFinger);
    EXPECT_EQ(left.fingersForOpen, 4);
    EXPECT_EQ(right.fingersForOpen, 4);
    // Trigger pitch speed is not given in the config, so it keeps its default of 40.
    EXPECT_FLOAT_EQ(right.triggerPitch.rest, 0.9f);
    EXPECT_FLOAT_EQ(right.triggerPitch.speed, 40.0f);
    EXPECT_NEAR(left.triggerRoll.rest, 0.54f, 1e-6f); // default 60
    EXPECT_FLOAT_EQ(left.steeringRoll.speed, 5.0f);

    handler->documentChanged(nullptr); // nothing to read: nothing changes
    EXPECT_FLOAT_EQ(handler->getTuning(1).axisSpeed[0], 1.0f);
}

TEST_F(LeapHandlerTest, PreferenceSettersReachBothTrackers)
{
    handler->setMinimalGestureInterval(1.0f);
    // The interval is given in seconds and stored in microseconds: 1.0 becomes 1000000 and 0.25
    // becomes 250000.
    EXPECT_EQ(handler->getMinimalGestureInterval(1), 1000000);
    EXPECT_EQ(handler->getMinimalGestureInterval(2), 1000000);
    handler->setMinimalGestureInterval(0.25f);
    EXPECT_EQ(handler->getMinimalGestureInterval(2), 250000);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), 1.0e10f, -1.0e10f,
                      std::numeric_limits<float>::infinity()})
    {
        // NaN, infinity and values of magnitude 1e10 are ignored, so the previous 250000 stays.
        handler->setMinimalGestureInterval(bad);
        EXPECT_EQ(handler->getMinimalGestureInterval(1), 250000) << bad;
    }

    handler->setOpennessRobustness(0);
    // Robustness is kept within 1 to 40: 0 rises to 1 and 99 falls to 40.
    EXPECT_EQ(handler->getOpennessRobustness(1), 1);
    handler->setOpennessRobustness(99);
    EXPECT_EQ(handler->getOpennessRobustness(2), 40);

    handler->setDexterityDetection(5);
    handler->setStabilizationRequiresFingers(true);
    handler->setStabilizeTriggerMode(false);
    handler->setPlayAudioNotifications(true);
    handler->setStabilizeMovements(true);
    const auto options = handler->getOptions();
    EXPECT_EQ(options.dexterityDetection, 5);
    EXPECT_TRUE(options.stabilizationRequiresFingers);
    EXPECT_FALSE(options.stabilizeTriggerMode);
    EXPECT_TRUE(options.playAudioNotifications);
    EXPECT_TRUE(options.stabilizeMovements);
}

TEST_F(LeapHandlerTest, ModeActivationsPlayTheirSoundOnlyWhenAsked)
{
    // Audio notifications are off by default, so the mode changes but no sound is requested.
    handler->activateMode(1, GestureMode::SteeringStabilization);
    EXPECT_EQ(player->requestCount(), 0);
    EXPECT_EQ(handler->getMode(1), GestureMode::SteeringStabilization);

    handler->setPlayAudioNotifications(true);
    handler->activateMode(2, GestureMode::SteeringStabilization);
    handler->activateMode(2, GestureMode::SteeringStabilization); // again: plays again
    EXPECT_EQ(player->requestCount(), 2);
    EXPECT_EQ(player->lastRequestedMode(), GestureMode::SteeringStabilization);

    // Trackers 0, 3 and 7 are out of range and change nothing, toggling a stabilisation mode is
    // ignored, and so the request count stays at 2.
    handler->activateMode(0, GestureMode::TriggerStabilization);
    handler->activateMode(3, GestureMode::TriggerStabilization);
    handler->toggleMode(2); // a stabilisation mode: ignored, so silent
    handler->setRepositioning(7, true);
    EXPECT_EQ(player->requestCount(), 2);
    EXPECT_FALSE(handler->isRepositioning(7));
}

TEST_F(LeapHandlerTest, FramesFromTheControllerAreAnalysedAndFlushed)
{
    // The worker consumes the queue in the background, so the presence code reaches the processor
    // asynchronously and is polled for below.
    GestureHandler worker(queue);
    worker.start();
    auto& source = useQueuedSource();
    source.connect();
    Leap::FrameBuilder builder(1000000);
    builder.hand(5, {-60.0f, 200.0f, 0.0f}).fingers(1);
    source.push(builder.build());
    ASSERT_TRUE(source.waitUntilDelivered());
    // The hand at negative x goes to tracker 1, which starts in TriggerStabilization.
    EXPECT_EQ(handler->getTrackedHandId(1), 5);
    EXPECT_EQ(handler->getMode(1), GestureMode::TriggerStabilization);

    // This polls for tracker 1's presence code for up to about one second, in steps of 10 ms.
    for (int i = 0;
         i < 100 && !test::hasCode(processor.pairs(), 1 | GestureCategory::presence, 1.0f); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(test::hasCode(processor.pairs(), 1 | GestureCategory::presence, 1.0f));
    // The handler stops before the worker, so nothing is still queuing work when the worker ends.
    handler->stop();
    worker.stop();
}

TEST(LeapHandlerConcurrency, OtherThreadsChangeModesAndSettingsWhileFramesArrive)
{
    GestureQueue queue;
    test::RecordingProcessor processor;
    queue.addProcessor(&processor);
    GestureHandler worker(queue);
    worker.start();
    LeapHandler handler(queue);
    // Trigger stabilisation is turned off before any frames arrive.
    handler.setStabilizeTriggerMode(false);
    auto owned = std::make_unique<Leap::QueuedFrameSource>(true);
    auto& source = *owned;
    handler.getController().setFrameSource(std::move(owned));
    source.connect();

    std::atomic<bool> done{false};
    std::thread changer(
        [&]
        {
            int i = 0;
            while (!done)
            {
                // i % 2 alternates trackers 1 and 2, bit 1 of i turns repositioning on or off, and
                // bit 2 picks the mode for tracker 2.
                handler.toggleMode(1 + i % 2);
                handler.setRepositioning(1 + i % 2, (i & 2) != 0);
                handler.activateMode(2, (i & 4) != 0 ? GestureMode::SteeringStabilization
                                                     : GestureMode::TriggerMode);
                handler.applyDocumentConfig(DocumentConfig().withLeftXaxisSpeed(i % 100));
                handler.setOpennessRobustness(1 + i % 40);
                handler.setDexterityDetection(1 + i % 7);
                handler.setMinimalGestureInterval(0.1f);
                ++i;
                std::this_thread::yield();
            }
        });

    Leap::FrameBuilder builder(1000000);
    builder.hand(1, {-60.0f, 200.0f, 0.0f}).fingers(3).hand(2, {60.0f, 180.0f, 0.0f}).fingers(2);
    for (int f = 0; f < 400; ++f)
    {
        // Hand 1 wobbles in x following a sine curve; every 40th frame also carries a key tap with
        // a fresh id.
        builder.after(5000).moveHand(1, {std::sin(float(f) * 0.1f), 0.2f, 0.0f});
        if (f % 40 == 0)
            builder.keyTap(1000 + f, 2);
        source.push(builder.build());
    }
    EXPECT_TRUE(source.waitUntilDelivered(20000));
    done = true;
    changer.join();
    handler.stop();
    worker.stop();

    // After all the changes the two trackers still follow different hands.
    EXPECT_NE(handler.getTrackedHandId(1), handler.getTrackedHandId(2));
    EXPECT_FALSE(processor.pairs().empty());
}

} // namespace
} // namespace korvana
