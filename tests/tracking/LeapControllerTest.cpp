/*
 * Unit tests for Controller, each built on a Fixture that hands a QueuedFrameSource to the
 * controller and keeps a raw pointer so the test can connect, push, disconnect and wait for
 * delivery. deliver() pushes one built frame and blocks until the source reports it delivered, so
 * later reads of frame(0) see that frame. The tests cover listener event order and the callback
 * thread, registering a listener while connected, removal, the callbacks sent on destruction, the
 * bounds of the frame history, filtering gestures by enabled type, computed timeVisible, policy
 * flags and shared config, and replacing the source.
 */
#include "LeapTestListener.h"
#include "tracking/leap/Controller.h"
#include "tracking/leap/FrameBuilder.h"
#include "tracking/leap/QueuedFrameSource.h"

#include <gtest/gtest.h>

using namespace Leap;
using korvana::test::LeapTestListener;

namespace
{
/** A controller fed from a queued source the test keeps a handle on. */
struct Fixture
{
    explicit Fixture(bool withGestures = true)
    {
        // withGestures is passed unchanged to the source's constructor.
        auto owned = std::make_unique<QueuedFrameSource>(withGestures);
        source = owned.get();
        controller.setFrameSource(std::move(owned));
    }

    void deliver(FrameBuilder& builder)
    {
        source->push(builder.build());
        ASSERT_TRUE(source->waitUntilDelivered());
    }

    Controller controller;
    // The pointer stays usable only while the controller still owns this source, so it dangles
    // once setFrameSource replaces it.
    QueuedFrameSource* source = nullptr;
};
} // namespace

TEST(LeapControllerTest, CallsListenersOnItsOwnThreadInOrder)
{
    LeapTestListener listener;
    Fixture f;
    EXPECT_TRUE(f.controller.addListener(listener));
    // Adding the same listener a second time is refused and returns false.
    EXPECT_FALSE(f.controller.addListener(listener)); // only once
    f.source->connect();
    FrameBuilder b;
    b.hand(1, {0, 200, 0});
    f.deliver(b);
    f.source->disconnect();
    // This waits until the disconnect event has been delivered before the recorded events are
    // read.
    ASSERT_TRUE(f.source->waitUntilDelivered());

    EXPECT_EQ(listener.eventsSoFar(),
              (std::vector<std::string>{"init", "connect", "frame", "disconnect"}));
    // Every callback, init included, ran on the thread the listener records as "SDK thread".
    for (const auto& thread : listener.threadsSoFar())
        EXPECT_EQ(thread, "SDK thread");
}

TEST(LeapControllerTest, ListenerAddedWhileConnectedHearsInitAndConnect)
{
    LeapTestListener late; // outlives the controller, which says goodbye to it
    Fixture f;
    EXPECT_FALSE(f.controller.isConnected());
    f.source->connect();
    ASSERT_TRUE(f.source->waitUntilDelivered());
    EXPECT_TRUE(f.controller.isConnected());

    // A listener added while the controller is connected is brought up to date with init and then
    // connect.
    f.controller.addListener(late);
    ASSERT_TRUE(late.waitFor("connect"));
    EXPECT_EQ(late.eventsSoFar(), (std::vector<std::string>{"init", "connect"}));
}

TEST(LeapControllerTest, RemovedListenerHearsNothingMore)
{
    LeapTestListener listener;
    Fixture f;
    f.controller.addListener(listener);
    f.source->connect();
    ASSERT_TRUE(f.source->waitUntilDelivered());
    EXPECT_TRUE(f.controller.removeListener(listener));
    // A second removal finds nothing to remove and returns false.
    EXPECT_FALSE(f.controller.removeListener(listener));
    FrameBuilder b;
    // This frame arrives after removal, so the listener's log must not gain a "frame" entry.
    f.deliver(b);
    EXPECT_EQ(listener.eventsSoFar(), (std::vector<std::string>{"init", "connect"}));
}

TEST(LeapControllerTest, ExitIsTheLastCallback)
{
    LeapTestListener listener;
    {
        // The inner scope destroys the controller before the check, and destruction emits
        // disconnect and then exit.
        Fixture f;
        f.controller.addListener(listener);
        f.source->connect();
        ASSERT_TRUE(f.source->waitUntilDelivered());
    }
    EXPECT_EQ(listener.eventsSoFar(),
              (std::vector<std::string>{"init", "connect", "disconnect", "exit"}));
}

TEST(LeapControllerTest, KeepsRecentFramesAndKeptFramesStayValid)
{
    Fixture f;
    f.source->connect();
    EXPECT_FALSE(f.controller.frame(0).isValid());

    FrameBuilder b(1000);
    b.hand(5, {0, 200, 0}).fingers(2);
    f.deliver(b);
    const Frame first = f.controller.frame(0);
    ASSERT_TRUE(first.isValid());

    // This pushes historyLength + 10 frames, more than the history holds, so the oldest frames
    // drop out.
    for (int i = 0; i < Controller::historyLength + 10; ++i)
    {
        b.after(9000).moveHand(5, {1, 0, 0});
        f.source->push(b.build());
    }
    ASSERT_TRUE(f.source->waitUntilDelivered());

    // For example, if historyLength were 60, the newest timestamp would be 1000 + 70 * 9000 =
    // 631000.
    EXPECT_EQ(f.controller.frame(0).timestamp(), 1000 + (Controller::historyLength + 10) * 9000);
    EXPECT_EQ(f.controller.frame(1).timestamp(), f.controller.frame(0).timestamp() - 9000);
    // Valid indices run from 0 to historyLength - 1; historyLength itself and negative indices
    // give invalid frames.
    EXPECT_TRUE(f.controller.frame(Controller::historyLength - 1).isValid());
    EXPECT_FALSE(f.controller.frame(Controller::historyLength).isValid());
    EXPECT_FALSE(f.controller.frame(-1).isValid());

    // The first frame fell out of the history long ago but still answers.
    EXPECT_EQ(first.timestamp(), 1000);
    EXPECT_EQ(first.hand(5).palmPosition(), Vector(0, 200, 0));
    // fingers(2) on hand 5 gives pointables 50 and 51, the same hand-times-ten numbering seen
    // across these tests.
    EXPECT_EQ(first.pointable(51).hand().id(), 5);
}

TEST(LeapControllerTest, PassesTheSourcesGesturesOfEnabledTypesOnly)
{
    Fixture f(true);
    f.source->connect();
    f.controller.enableGesture(Gesture::TYPE_SWIPE);
    f.controller.enableGesture(Gesture::TYPE_KEY_TAP);
    // Passing false disables key tap again, so of the two types enabled only swipe stays on.
    f.controller.enableGesture(Gesture::TYPE_KEY_TAP, false);
    EXPECT_TRUE(f.controller.isGestureEnabled(Gesture::TYPE_SWIPE));
    EXPECT_FALSE(f.controller.isGestureEnabled(Gesture::TYPE_KEY_TAP));
    EXPECT_FALSE(f.controller.isGestureEnabled(Gesture::TYPE_INVALID));

    FrameBuilder b;
    b.hand(1, {0, 200, 0}).fingers(1);
    // Three gestures are built, but only the swipe has an enabled type, so exactly one gesture (id
    // 3) reaches the frame.
    b.swipe(3, Gesture::STATE_START, 1, {1, 0, 0})
        .keyTap(4, 1)
        .circle(5, Gesture::STATE_START, 1, {0, 0, 1}, 0.5f);
    f.deliver(b);
    const GestureList gestures = f.controller.frame(0).gestures();
    ASSERT_EQ(gestures.count(), 1);
    EXPECT_EQ(gestures[0].id(), 3);
}

TEST(LeapControllerTest, WorksOutTimeVisibleForFramesWithoutTrustedValues)
{
    Fixture f;
    f.source->connect();
    // Timestamps are in microseconds here: a gap of 400000 becomes a timeVisible of 0.4 seconds.
    FrameBuilder b(2000000);
    b.computeTimeVisible().hand(1, {0, 200, 0}).fingers(1);
    f.deliver(b);
    b.after(400000);
    f.deliver(b);
    EXPECT_FLOAT_EQ(f.controller.frame(0).pointable(10).timeVisible(), 0.4f);
    // frame(1) is the first delivered frame, in which the hand has only just appeared.
    EXPECT_FLOAT_EQ(f.controller.frame(1).hand(1).timeVisible(), 0.0f);

    // A new connection starts counting again.
    f.source->disconnect();
    // Reconnecting resets the visibility count, so the next frame reports 0 even though its
    // timestamp kept advancing.
    f.source->connect();
    b.after(100000);
    f.deliver(b);
    EXPECT_FLOAT_EQ(f.controller.frame(0).pointable(10).timeVisible(), 0.0f);
}

TEST(LeapControllerTest, GrantsTheBackgroundPolicyAndSharesItsConfig)
{
    Controller controller;
    EXPECT_EQ(controller.policyFlags(), Controller::POLICY_DEFAULT);
    controller.setPolicyFlags(Controller::POLICY_BACKGROUND_FRAMES);
    // Checking the flag with a mask ignores any other policy bits that might be set.
    EXPECT_EQ(controller.policyFlags() & Controller::POLICY_BACKGROUND_FRAMES, 1);

    // config() returns a handle whose changes the controller's own config sees, as the next check
    // shows.
    Config config = controller.config();
    EXPECT_TRUE(config.setFloat("Gesture.Swipe.MinLength", 50.0f));
    EXPECT_FLOAT_EQ(controller.config().getFloat("Gesture.Swipe.MinLength"), 50.0f);
    EXPECT_FALSE(controller.isConnected());
    // With no source attached, waiting with a zero timeout reports that the source has already
    // ended.
    EXPECT_TRUE(controller.waitForSourceToEnd(0)); // no source at all
}

TEST(LeapControllerTest, ReplacingTheSourceDisconnectsTheOldOne)
{
    LeapTestListener listener;
    Fixture f;
    f.controller.addListener(listener);
    f.source->connect();
    ASSERT_TRUE(f.source->waitUntilDelivered());

    auto next = std::make_unique<QueuedFrameSource>();
    auto* nextSource = next.get();
    // Replacing the source while connected reports disconnect for the old one; the new source's
    // connect adds the second "connect".
    f.controller.setFrameSource(std::move(next));
    nextSource->connect();
    ASSERT_TRUE(nextSource->waitUntilDelivered());
    EXPECT_EQ(listener.eventsSoFar(),
              (std::vector<std::string>{"init", "connect", "disconnect", "connect"}));
}
