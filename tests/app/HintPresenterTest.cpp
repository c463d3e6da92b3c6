/*
 * Checks that HintPresenter shows the bubble component itself while nothing on a private session
 * bus serves desktop notifications, and sends a notification instead once a fake server answers.
 * The notification carries the text passed to show and the bubble's display time, and hiding
 * closes it by the id the server returned. It is also closed when hide comes before the server has
 * answered. Without an X display or dbus-daemon the test is skipped.
 */
#include "app/HintPresenter.h"

#include "FakeNotificationServer.h"
#include "GuiTestHelpers.h"
#include "PrivateSessionBus.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

namespace korvana
{

TEST(HintPresenterTest, ANotificationWhereAServerAnswersTheBubbleWhereNoneDoes)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";
    if (!test::PrivateSessionBus::isAvailable())
        GTEST_SKIP() << "needs dbus-daemon";
    // Declared before the presenter and the bubble, so the bus is destroyed after them.
    test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());

    DesktopNotifications notifications;
    HintPresenter hints(notifications);
    ControllerDisconnectedComponent bubble;
    bubble.setPlacement({}, {});

    // Nobody serves notifications: the bubble shows instead.
    hints.show(bubble, bubble.getText());
    ASSERT_TRUE(test::pumpUntil([&] { return bubble.isVisible(); }, 10000));
    hints.hide(bubble);
    ASSERT_TRUE(test::pumpUntil([&] { return !bubble.isVisible(); }, 10000));

    {
        test::FakeNotificationServer server;
        ASSERT_TRUE(server.isRunning());
        hints.show(bubble, "Connect it");
        ASSERT_TRUE(server.waitForNotifications(1));
        const auto sent = server.getNotifications().front();
        EXPECT_EQ(sent.body, "Connect it");
        EXPECT_EQ(sent.timeoutMs, bubble.getDisplayTime());
        // Zero asks the server for a new notification rather than replacing an earlier one.
        EXPECT_EQ(sent.replacesId, 0u);
        // The answer arrives on the message thread; then hiding closes it.
        test::pump(200);
        // Once a server has taken the hint, the bubble stays hidden.
        EXPECT_FALSE(bubble.isVisible());
        hints.hide(bubble);
        EXPECT_TRUE(test::pumpUntil(
            [&]
            {
                const auto closed = server.getClosed();
                return !closed.empty() && closed.back() == sent.id;
            },
            10000));

        // Hidden before the server answered: what it shows is taken away.
        hints.show(bubble, "again");
        // This hide runs before any id has come back, so the test expects the presenter to close
        // the notification once the server's id arrives.
        hints.hide(bubble);
        ASSERT_TRUE(server.waitForNotifications(2));
        const auto second = server.getNotifications().back().id;
        EXPECT_TRUE(test::pumpUntil(
            [&]
            {
                const auto closed = server.getClosed();
                return std::find(closed.begin(), closed.end(), second) != closed.end();
            },
            10000));
        EXPECT_FALSE(bubble.isVisible());
    }
}

} // namespace korvana
