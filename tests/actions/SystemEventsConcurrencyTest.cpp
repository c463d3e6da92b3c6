// The executor runs on the gesture thread while the message thread toggles the
// disabled state, changes the notification options, edits bindings and handles
// the executor's messages. Run under TSan in CI (ctest -R Concurrency).

#include "SystemEventsTestFixture.h"

#include <thread>

namespace korvana::test
{
namespace
{

class SystemEventsConcurrency : public SystemEventsTestBase
{
};

TEST_F(SystemEventsConcurrency, GestureThreadAndMessageThreadShareTheExecutor)
{
    bind(swipeUp, ActionKind::keyPress, 2, 65, 38);
    bind(moveUp, ActionKind::mouseMoveRight);
    bind(0x10201, ActionKind::none);
    executor->setPictureMode(3);

    std::atomic<bool> done{false};
    std::thread gestureThread(
        [this, &done]
        {
            for (int i = 0; i < 3000; ++i)
            {
                event(swipeUp, (i & 1) == 0 ? 10.0f : 0.0f);
                event(moveUp, 0.7f);
                event(0x10201, (i & 1) == 0 ? 10.0f : 0.0f); // tracking change: a window
                event(0x101, 10.0f);                         // presence: hide mode windows
            }
            done = true;
        });

    int toggles = 0;
    while (!done)
    {
        executor->toggleActionsDisabled();
        ++toggles;
        executor->setShowNotificationHud((toggles & 2) == 0);
        executor->setHudCompact((toggles & 1) == 0);
        executor->setHudTransparency(0.5f);
        executor->setHudPosition(toggles % 6);
        bind(swipeDown, ActionKind::keyPress, 0, 65,
             static_cast<std::uint32_t>(40 + (toggles & 3)));
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    gestureThread.join();
    deliverMessages();

    if (executor->areActionsDisabled())
        executor->toggleActionsDisabled();

    // With actions on, the swipe's release lets go of whatever it still held, and
    // nothing is left for the executor to release when it goes.
    event(swipeUp, 0.0f);
    platform.clear();
    executor.reset();
    EXPECT_TRUE(platform.describe().isEmpty()) << platform.describe().joinIntoString(", ");
}

} // namespace
} // namespace korvana::test
