// Notification requests and picture windows: the executor's decisions reach the
// message thread through messages it posts to itself. Picture windows go on the
// desktop, so these tests need a display (xvfb-run).

#include "SystemEventsTestFixture.h"
#include "TestDisplay.h"

#include "actions/SystemEventsMessage.h"

namespace korvana::test
{
namespace
{

class SystemEventsWindowsTest : public SystemEventsTestBase
{
protected:
    bool requestedShow(GestureCode code) const
    {
        // Looks for the show entry the fake records, with the code written in hexadecimal after
        // 0x.
        return notifications->getCalls().contains("show 0x" + juce::String::toHexString(code));
    }
};

TEST_F(SystemEventsWindowsTest, PresenceOfEitherHandHidesTheModeWindows)
{
    for (const GestureCode presence : {0x101, 0x102})
    {
        // Each presence code is delivered on its own and yields one hideMode and no show request.
        event(presence, 10.0f);
        deliverMessages();
    }
    EXPECT_EQ(notifications->getCalls(), juce::StringArray({"hideMode", "hideMode"}));
}

struct RequestCase
{
    const char* name;
    GestureCode code;
    ActionKind action; // none leaves the code unbound
    bool requested;
};

TEST_F(SystemEventsWindowsTest, WhichActivationsRequestAWindow)
{
    // Bound codes request a window, and so do tracking and mode changes even when unbound. An
    // unbound swipe requests none, and move, fingers seen and presence request none even when
    // bound. Every release logs a release entry whether or not a show was requested.
    const RequestCase cases[] = {
        {"tracking change, unbound", 0x10201, ActionKind::none, true},
        {"steering mode, right hand", 0x30202, ActionKind::none, true},
        {"swipe, unbound", 0x1711, ActionKind::none, false},
        {"swipe, bound", 0x1721, ActionKind::keyPress, true},
        {"openness", 0x10421, ActionKind::capsLock, true},
        {"incline", 0x10521, ActionKind::mediaPlay, true},
        {"circle", 0x1831, ActionKind::volumeMute, true},
        {"finger tap", 0x901, ActionKind::leftClick, true},
        {"multi-taps bound to switchMode", 0x10A01, ActionKind::switchMode, true},
        {"thumb lift", 0xB01, ActionKind::rightClick, true},
        {"move", 0x311, ActionKind::mouseMoveUp, false},
        {"fingers seen", 0x601, ActionKind::keyPress, false},
        {"presence", 0x101, ActionKind::keyPress, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.action != ActionKind::none)
            bind(c.code, c.action, 0, 65, 38);
        event(c.code, 10.0f);
        deliverMessages();
        EXPECT_EQ(requestedShow(c.code), c.requested);
        event(c.code, 0.0f);
        deliverMessages();
        // A release lets the slot show the code again.
        EXPECT_TRUE(
            notifications->getCalls().contains("release 0x" + juce::String::toHexString(c.code)));
    }
}

TEST_F(SystemEventsWindowsTest, DisabledActionsRequestWindowsOnlyForWhatStillWorks)
{
    bind(0x1721, ActionKind::keyPress, 0, 65, 38);
    bind(0x10A01, ActionKind::switchMode);
    // With actions disabled, only the switchMode code, which still works, gets a window.
    executor->toggleActionsDisabled();

    event(0x1721, 10.0f);
    event(0x10A01, 10.0f);
    deliverMessages();
    EXPECT_FALSE(requestedShow(0x1721));
    EXPECT_TRUE(requestedShow(0x10A01));
}

TEST_F(SystemEventsWindowsTest, TheNotificationPreferenceTurnsAllRequestsOff)
{
    juce::PropertySet preferences;
    preferences.setValue("showNotificationHud", false);
    createExecutor(&preferences);
    ASSERT_FALSE(executor->isShowingNotificationHud());

    // With the preference off, neither show nor release entries reach the log.
    // setShowNotificationHud(true) turns requests back on for the next activation.
    const auto before = notificationLog.get().size();
    event(0x10201, 10.0f);
    event(0x10201, 0.0f);
    deliverMessages();
    EXPECT_EQ(notificationLog.get().size(), before);

    executor->setShowNotificationHud(true);
    event(0x10201, 10.0f);
    deliverMessages();
    EXPECT_TRUE(requestedShow(0x10201));
}

TEST_F(SystemEventsWindowsTest, ShowingPassesTheOptionsAndRunsTheExpiryTimer)
{
    executor->setHudCompact(true);
    executor->setHudTransparency(0.5f);
    executor->setHudPosition(3);
    ASSERT_FALSE(executor->isTimerRunning());

    // showNotification hands the compact, transparency and position settings to the notifications
    // object and starts the timer at 1000 ms.
    executor->showNotification(0x1711);
    EXPECT_TRUE(notifications->lastOptions.compact);
    EXPECT_FLOAT_EQ(notifications->lastOptions.transparency, 0.5f);
    EXPECT_EQ(notifications->lastOptions.position, 3);
    EXPECT_TRUE(executor->isTimerRunning());
    EXPECT_EQ(executor->getTimerInterval(), 1000);

    notifications->nextPeriod = 600;
    // Each timerCallback expires windows and takes its next interval from the period the
    // notifications object returns, here 600 ms.
    executor->timerCallback();
    EXPECT_EQ(executor->getTimerInterval(), 600);
    EXPECT_TRUE(notifications->getCalls().contains("expire"));
}

TEST_F(SystemEventsWindowsTest, DestructionClosesTheNotificationWindows)
{
    executor->showNotification(0x1711);
    executor.reset();
    EXPECT_EQ(notificationLog.get(), juce::StringArray({"show 0x1711", "closeAll"}));
}

//==============================================================================
TEST_F(SystemEventsWindowsTest, AtMostSixPicturesAtOnce)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display: the pictures are placed on its screen";
    // A fixed seed makes placement and chosen numbers repeatable. Ten requests for 3 still leave
    // six pictures. Each lies within the first display's area, or within 500 pixels when the
    // display is smaller, and each is numbered 1 or 2.
    executor->setRandomSeed(42);
    for (int i = 0; i < 10; ++i)
        executor->handleMessage(SystemEventsMessage(SystemEventsMessage::showPicture, 3));

    EXPECT_EQ(executor->getNumPictures(), 6);
    EXPECT_EQ(livePictures.load(), 6);

    const auto area = juce::Desktop::getInstance().getDisplays().displays.getReference(0).totalArea;
    for (auto* picture : pictures->made)
    {
        EXPECT_TRUE(picture->isOnDesktop());
        EXPECT_GE(picture->getX(), 0);
        EXPECT_LE(picture->getRight(), juce::jmax(area.getWidth(), 500));
        EXPECT_GE(picture->getY(), 0);
        EXPECT_LE(picture->getBottom(), juce::jmax(area.getHeight(), 500));
    }
    for (const int number : pictures->created)
        EXPECT_TRUE(number == 1 || number == 2);

    // A faded-out picture makes room for a new one.
    pictures->made.front()->setAlpha(0.0f);
    executor->handleMessage(SystemEventsMessage(SystemEventsMessage::showPicture, 2));
    EXPECT_EQ(executor->getNumPictures(), 6);
    EXPECT_EQ(pictures->created.back(), 2);
    EXPECT_EQ(livePictures.load(), 6);

    // Other picture numbers show nothing.
    pictures->made.back()->setAlpha(0.0f);
    // A request for 7 creates nothing, but the faded picture is still dropped, leaving five.
    executor->handleMessage(SystemEventsMessage(SystemEventsMessage::showPicture, 7));
    EXPECT_EQ(executor->getNumPictures(), 5);

    executor.reset();
    EXPECT_EQ(livePictures.load(), 0);
}

TEST_F(SystemEventsWindowsTest, PictureRequestsComeNoMoreOftenThanEvery300Ms)
{
    bind(0x1711, ActionKind::keyPress, 0, 65, 38);
    executor->setRandomSeed(7);
    executor->setPictureMode(1);

    // A second's worth of events 10 ms apart: at most 4 requests (0, >300, >600, >900).
    for (int i = 0; i < 100; ++i)
    {
        event(0x1711, 10.0f);
        now += 10;
    }
    deliverMessages();
    const auto created = pictures->created.size();
    EXPECT_GE(created, 1u);
    EXPECT_LE(created, 4u);
    for (const int number : pictures->created)
        EXPECT_EQ(number, 1);

    // Releases and a picture mode of 0 request nothing.
    event(0x1711, 0.0f);
    // With mode 0 nothing is created, even with 400 ms between activations, and the release before
    // it creates nothing either.
    executor->setPictureMode(0);
    for (int i = 0; i < 50; ++i)
    {
        now += 400;
        event(0x1711, 10.0f);
    }
    deliverMessages();
    EXPECT_EQ(pictures->created.size(), created);
}

} // namespace
} // namespace korvana::test
