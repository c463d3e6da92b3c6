// X events that a request waiting for its reply read off JUCE's connection are
// handled although nothing more arrives on the connection's socket.

// Before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

// JUCE's X11 declarations are only there when asked for before its first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "TestDisplay.h"
#include "actions/platform/NativeWindowOrigin.h"
#include "actions/platform/QueuedWindowEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{
namespace
{

class QueuedWindowEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::hasTestDisplay())
            GTEST_SKIP() << "needs an X display";
        other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
        window.setBounds(40, 40, 200, 150);
        window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        window.setVisible(true);
        // Mapped, painted and every event of that handled.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(300);
    }

    void TearDown() override
    {
        if (other != nullptr)
            XCloseDisplay(other);
    }

    /** Another client resizes the window; the server has sent the window's owner the
        event by the time this returns, and the owner has not read it yet. */
    void resizeFromOutside(int width, int height)
    {
        XResizeWindow(other,
                      (::Window)(juce::pointer_sized_uint)window.getPeer()->getNativeHandle(),
                      (unsigned)width, (unsigned)height);
        XSync(other, False);
    }

    /** Runs the message loop until the window has this width, or a second passed. */
    bool handledWithin(int width)
    {
        for (int i = 0; i < 20 && window.getWidth() != width; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        return window.getWidth() == width;
    }

    Display* other = nullptr;
    juce::Component window;
};

TEST_F(QueuedWindowEventsTest, EventsReadAheadOfAWindowOriginAreHandled)
{
    resizeFromOutside(260, 150);
    // Waiting for the reply reads the resize off the socket.
    ASSERT_TRUE(nativeWindowOrigin(window.getPeer()->getNativeHandle()).has_value());
    EXPECT_TRUE(handledWithin(260)) << window.getWidth();
}

TEST_F(QueuedWindowEventsTest, AWatchedWindowHasEventsAnyReplyReadAheadHandled)
{
    QueuedWindowEvents queued;
    queued.watch(*window.getPeer());
    resizeFromOutside(280, 150);
    // A request of JUCE's own kind, outside its event handling, that waits for a reply.
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XSync(juce::XWindowSystem::getInstance()->getDisplay(), False);
    }
    EXPECT_TRUE(QueuedWindowEvents::anyQueued());
    EXPECT_TRUE(handledWithin(280)) << window.getWidth();
    EXPECT_FALSE(QueuedWindowEvents::anyQueued());
}

} // namespace
} // namespace korvana
