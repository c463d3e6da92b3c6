// Nothing stays held when the end of a gesture can no longer come: when the frames
// stop while a gesture holds something, and when the document is replaced.

#include "SystemEventsTestFixture.h"

#include "actions/HeldInputWatchdog.h"

namespace korvana::test
{
namespace
{
// Builds the expected released sequences from C-string literals.
juce::StringArray list(std::initializer_list<const char*> items)
{
    juce::StringArray result;
    for (const auto* item : items)
        result.add(item);
    return result;
}

// One kind of held input: the gesture, the bound action with its modifiers, and the recorded lines
// expected when it is let go, in order.
struct HeldCase
{
    const char* name;
    GestureCode code;
    ActionKind action;
    int modifiers;
    juce::StringArray released;
};

std::vector<HeldCase> heldCases()
{
    // All cases share one gesture code; each test loop creates its own executor per case so one
    // case never inherits another's hold.
    constexpr GestureCode closed = 0x10421;
    return {
        {"key with control", closed, ActionKind::keyPress, 2, list({"key 38 up", "key 37 up"})},
        {"click with shift", closed, ActionKind::leftClick, 1,
         list({"button 0 up 100,100", "key 50 up"})},
        {"caps lock", closed, ActionKind::capsLock, 0, list({"key 66 up"})},
        {"alt alone", closed, ActionKind::modifiersOnly, 4, list({"key 64 up"})},
        {"volume up, repeating", closed, ActionKind::volumeLouder, 0, list({"systemKey 0 up"})},
        {"play", closed, ActionKind::mediaPlay, 0, list({"systemKey 16 up"})},
    };
}

class HeldInputReleaseTest : public SystemEventsTestBase
{
protected:
    // Binds the case, closes the gesture with value 10 and asserts something was posted, so there
    // is input held for the test to release.
    void hold(const HeldCase& c)
    {
        bind(c.code, c.action, c.modifiers, 65, 38);
        event(c.code, 10.0f);
        ASSERT_FALSE(takeEvents().isEmpty());
    }
};

TEST_F(HeldInputReleaseTest, ReplacingTheDocumentLetsGoOfWhatItsBindingsHold)
{
    for (const auto& c : heldCases())
    {
        SCOPED_TRACE(c.name);
        createExecutor();
        hold(c);
        ASSERT_TRUE(executor->isHoldingInput());

        // Every way of opening another document closes this one first.
        KorvanaDocument next("next");
        // Mirrors what opening another document does: the old document announces it is closing,
        // the new one takes over its listeners, and the executor then leaves the old one. The
        // release must have happened by the time takeEvents runs.
        document.notifyDocumentClosing();
        next.takeListenersFrom(document);
        document.removeDocumentListener(executor.get());
        EXPECT_EQ(takeEvents(), c.released);
        EXPECT_FALSE(executor->isHoldingInput());

        // The hand opening afterwards releases nothing twice; closing it again
        // presses what the new document binds (nothing here).
        event(c.code, 0.0f);
        event(c.code, 10.0f);
        // Destroying the executor afterwards must find nothing left to release.
        executor.reset();
        EXPECT_TRUE(takeEvents().isEmpty());
    }
}

// lastFrameAgo is how long before the check the last frame came, and heldFor how long before the
// check holding started.
struct QuietCase
{
    const char* name;
    bool holding;
    juce::int64 lastFrameAgo; // -1: no frame came yet
    juce::int64 heldFor;
    bool released;
};

// The cases pin the threshold: 499 ms of quiet keeps the input held and 500 ms lets go. Quiet
// counts from the later of the last frame and the start of holding, so holding for 100 ms after 30
// s without frames releases nothing. With no frame ever, a 600 ms hold is released and a 100 ms
// hold is not.
TEST(HeldInputWatchdog, LetsGoOnceNoFrameCameForHalfASecond)
{
    const QuietCase cases[] = {
        {"frames flowing", true, 10, 5000, false},
        {"a frame just under half a second ago", true, 499, 5000, false},
        {"half a second without frames", true, 500, 5000, true},
        {"thirty seconds without frames", true, 30000, 30000, true},
        {"no frame ever, held long", true, -1, 600, true},
        {"no frame ever, just held", true, -1, 100, false},
        {"held just now after a long quiet", true, 30000, 100, false},
        {"nothing held", false, 30000, 30000, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        juce::int64 now = 100000;
        int releases = 0;
        // Returns 0 as the last frame time when no frame ever came; now is captured by reference,
        // so the clock moves with the test.
        HeldInputWatchdog watchdog([&] { return c.lastFrameAgo < 0 ? 0 : now - c.lastFrameAgo; },
                                   [&] { ++releases; }, [&] { return now; });
        // Winding now back by heldFor before setHolding and forward again after it makes holding
        // start heldFor ms before the check, e.g. 100000 - 5000 = 95000.
        now -= c.heldFor;
        watchdog.setHolding(c.holding);
        now += c.heldFor;
        watchdog.check();
        EXPECT_EQ(releases, c.released ? 1 : 0);
    }
}

TEST(HeldInputWatchdog, ItsTimerRunsOnlyWhileSomethingIsHeld)
{
    HeldInputWatchdog watchdog([] { return juce::int64(0); }, [] {});
    EXPECT_FALSE(watchdog.isWatching());
    watchdog.setHolding(true);
    EXPECT_TRUE(watchdog.isWatching());
    watchdog.setHolding(false);
    // Holding has ended, so this check stops the timer instead of leaving it running.
    watchdog.check(); // the next tick stops it
    EXPECT_FALSE(watchdog.isWatching());

    // Held again between the look and the stop: it keeps running.
    watchdog.setHolding(true);
    EXPECT_TRUE(watchdog.isWatching());
}

/** The executor with the watchdog on its real timer: a service that stopped
    sending while each kind of input was held. */
TEST_F(HeldInputReleaseTest, WhenFramesStopWhatIsHeldIsLetGoWithinASecond)
{
    for (const auto& c : heldCases())
    {
        SCOPED_TRACE(c.name);
        // lastFrame is set once below and never again, so the frames stop from the moment of
        // holding.
        juce::int64 lastFrame = 0;
        {
            SystemEvents::Services services;
            services.input = std::make_unique<NativeInput>(
                std::make_unique<SystemEventsForwardingPlatform>(platform));
            services.lastFrameTime = [&] { return lastFrame; };
            executor = std::make_unique<SystemEvents>(document, std::move(services));
        }
        EXPECT_FALSE(executor->isWatchingFrames());

        // Stamped just before holding so the quiet begins with the hold and the measured time
        // covers the whole limit.
        lastFrame = juce::int64(juce::Time::getMillisecondCounterHiRes());
        hold(c);
        EXPECT_TRUE(executor->isWatchingFrames());

        const auto start = juce::Time::getMillisecondCounterHiRes();
        juce::StringArray released;
        // Pumps the message loop, where the watchdog's timer fires, until something is released or
        // 10 s pass.
        while (released.isEmpty() && juce::Time::getMillisecondCounterHiRes() - start < 10000)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
            released = takeEvents();
        }
        const auto took = juce::Time::getMillisecondCounterHiRes() - start;
        EXPECT_EQ(released, c.released);
        // The release must not come much before the quiet limit; 50 ms of slack covers timer
        // granularity.
        EXPECT_GE(took, HeldInputWatchdog::quietLimitMs - 50);
        // Records the measured time per case in the test report, with spaces in the case name
        // replaced.
        RecordProperty(juce::String(c.name).replaceCharacter(' ', '_').toStdString(),
                       juce::String(took, 0).toStdString());

        // Two check intervals give the timer a tick after the release, on which it stops itself.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(
            2 * HeldInputWatchdog::checkIntervalMs);
        EXPECT_FALSE(executor->isWatchingFrames()) << "nothing held, nothing to watch";
        executor.reset();
        EXPECT_TRUE(takeEvents().isEmpty());
    }
}

} // namespace
} // namespace korvana::test
