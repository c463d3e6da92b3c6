// What is held is let go from the message thread (the watchdog, a document being
// replaced) while the gesture thread presses and releases; and the instance
// channel serves many clients at once while it is closed. Run under TSan in CI
// (ctest -R Concurrency).

#include "SystemEventsTestFixture.h"

#include "app/InstanceChannel.h"

#include <sys/stat.h>
#include <thread>

namespace korvana::test
{
namespace
{

class HeldInputConcurrency : public SystemEventsTestBase
{
};

TEST_F(HeldInputConcurrency, ReleasesFromTheMessageThreadMeetTheGestureThreadsPresses)
{
    std::atomic<juce::int64> lastFrame{0};
    {
        SystemEvents::Services services;
        services.input = std::make_unique<NativeInput>(
            std::make_unique<SystemEventsForwardingPlatform>(platform));
        services.lastFrameTime = [&] { return lastFrame.load(); };
        auto notificationDouble = std::make_unique<SystemEventsTestNotifications>(notificationLog);
        services.notifications = std::move(notificationDouble);
        executor = std::make_unique<SystemEvents>(document, std::move(services));
    }
    bind(swipeUp, ActionKind::keyPress, 2, 65, 38);
    bind(triggerClosed, ActionKind::modifiersOnly, 4);
    bind(fingerTap, ActionKind::leftClick, 1);
    bind(triggerOpen, ActionKind::volumeLouder);

    std::atomic<bool> done{false};
    std::thread gestureThread(
        [this, &done, &lastFrame]
        {
            for (int i = 0; i < 3000; ++i)
            {
                // Frames stop now and then, long enough for the watchdog.
                if (i % 500 != 0)
                    lastFrame = juce::int64(juce::Time::getMillisecondCounterHiRes());
                else
                    juce::Thread::sleep(HeldInputWatchdog::quietLimitMs + 150);
                const float value = (i & 1) == 0 ? 10.0f : 0.0f;
                for (const auto code : {swipeUp, triggerClosed, fingerTap, triggerOpen})
                    event(code, (i % 3) == 0 ? 10.0f : value);
                event(0x101, 10.0f);
            }
            done = true;
        });

    while (!done)
    {
        executor->releaseHeldInput();
        (void)executor->isHoldingInput();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    }
    gestureThread.join();
    deliverMessages();

    // Let go once more: afterwards nothing is down and nothing is left for the
    // executor to release when it goes.
    executor->releaseHeldInput();
    EXPECT_FALSE(executor->isHoldingInput());
    platform.clear();
    executor.reset();
    EXPECT_TRUE(platform.describe().isEmpty()) << platform.describe().joinIntoString(", ");
}

TEST(InstanceChannelConcurrency, ManyClientsAtOnceWhileTheChannelCloses)
{
    const auto folder = juce::File::createTempFile("korvana-instance");
    ASSERT_EQ(mkdir(folder.getFullPathName().toRawUTF8(), 0700), 0);
    const auto socket = folder.getChildFile("instance");

    for (int round = 0; round < 3; ++round)
    {
        std::atomic<int> received{0};
        InstanceChannel channel;
        ASSERT_TRUE(channel.listen(socket, [&](const juce::String&) { ++received; }));

        std::atomic<int> taken{0};
        std::vector<std::thread> clients;
        for (int t = 0; t < 8; ++t)
            clients.emplace_back(
                [&, t]
                {
                    for (int i = 0; i < 20; ++i)
                        if (InstanceChannel::handOver(socket, "/doc" + juce::String(t) + ".kvn",
                                                      2000))
                            ++taken;
                });
        // The last round closes the channel while the clients still come.
        if (round == 2)
        {
            juce::Thread::sleep(20);
            channel.close();
        }
        for (auto& client : clients)
            client.join();
        const auto until = juce::Time::getMillisecondCounter() + 5000;
        while (received < taken && juce::Time::getMillisecondCounter() < until)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        // A request is passed on before it is answered: a close in between passes
        // on one that the client was never told about.
        EXPECT_GE(received.load(), taken.load());
        if (round < 2)
        {
            EXPECT_EQ(taken.load(), 160);
            EXPECT_EQ(received.load(), 160);
        }
    }
    folder.deleteRecursively();
}

} // namespace
} // namespace korvana::test
