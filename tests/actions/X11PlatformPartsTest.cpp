// The smaller parts of the X11 layer: wheel clicks, the modifier watcher, window
// state for the topmost windows, and the showing-desktop request.

#include <gtest/gtest.h>

#include "actions/platform/WheelClickAccumulator.h"
#include "actions/platform/X11InputPlatform.h"
#include "actions/platform/X11ModifierWatcher.h"

#include "X11TestClient.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

namespace korvana
{
namespace
{

// At 48 pixels a click, the remainder carries on per axis but is dropped when that axis changes
// direction: vertical 4 left over, then -10, counts as -10, and -38 more makes -48, one click up.
TEST(X11WheelClicks, PixelsBecomeClicksWithTheRemainderCarriedPerAxis)
{
    struct Step
    {
        int vertical, horizontal;
        int clicksVertical, clicksHorizontal;
    };
    const Step steps[] = {
        {47, 0, 0, 0},      // not yet a click
        {1, 0, 1, 0},       // 48 together
        {100, -100, 2, -2}, // 4 and -4 left over
        {-10, -44, 0, -1},  // a turn of direction starts afresh; -48 horizontally
        {-38, 0, -1, 0},    // -10 - 38
        {0, 0, 0, 0},
    };

    WheelClickAccumulator wheel;
    ASSERT_EQ(wheel.getPixelsPerClick(), 48);
    for (const auto& s : steps)
    {
        const auto clicks = wheel.add(s.vertical, s.horizontal);
        EXPECT_EQ(clicks.vertical, s.clicksVertical) << s.vertical << " " << s.horizontal;
        EXPECT_EQ(clicks.horizontal, s.clicksHorizontal) << s.vertical << " " << s.horizontal;
    }
}

// A step of 0 is replaced by 1 so nothing divides by zero; extreme amounts give max/48 and min/48,
// truncated toward zero, with no overflow in the sum.
TEST(X11WheelClicks, ExtremeAmountsDoNotOverflowAndBadStepIsReplaced)
{
    WheelClickAccumulator wheel(0);
    EXPECT_EQ(wheel.getPixelsPerClick(), 1);

    WheelClickAccumulator big;
    const auto a = big.add(std::numeric_limits<int>::max(), std::numeric_limits<int>::min());
    EXPECT_EQ(a.vertical, std::numeric_limits<int>::max() / 48);
    EXPECT_EQ(a.horizontal, std::numeric_limits<int>::min() / 48);
}

// Only opens the observing client; each test starts its own watcher or platform.
class X11PlatformParts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::haveDisplay())
            GTEST_SKIP() << "no X display";
        client = std::make_unique<test::X11TestClient>();
        ASSERT_TRUE(client->isOpen());
    }

    std::unique_ptr<test::X11TestClient> client;
};

TEST_F(X11PlatformParts, WatcherFollowsModifierKeysOfCountedDevices)
{
    // Counting every device lets XTest play the role of a real keyboard here.
    auto watcher = X11ModifierWatcher::start(nullptr, false);
    ASSERT_NE(watcher, nullptr);

    client->fakeKey(client->keycode(XK_Shift_L), true);
    client->fakeKey(client->keycode(XK_Super_L), true);
    ASSERT_TRUE(watcher->sync());
    // Left Super shows up as ModifierBit::command.
    EXPECT_EQ(watcher->getModifiers(), ModifierBit::shift | ModifierBit::command);

    client->fakeKey(client->keycode(XK_Shift_L), false);
    client->fakeKey(client->keycode(XK_a), true);
    client->fakeKey(client->keycode(XK_a), false);
    ASSERT_TRUE(watcher->sync());
    // Releasing shift drops its bit; pressing and releasing a plain key leaves the modifiers
    // alone.
    EXPECT_EQ(watcher->getModifiers(), ModifierBit::command);

    client->fakeKey(client->keycode(XK_Super_L), false);
    ASSERT_TRUE(watcher->sync());
    EXPECT_EQ(watcher->getModifiers(), 0);
}

TEST_F(X11PlatformParts, WatcherIgnoresSynthesisedKeys)
{
    // The default counts no synthesised keys, so a faked control leaves the modifiers at 0.
    auto watcher = X11ModifierWatcher::start(nullptr);
    ASSERT_NE(watcher, nullptr);

    client->fakeKey(client->keycode(XK_Control_L), true);
    ASSERT_TRUE(watcher->sync());
    EXPECT_EQ(watcher->getModifiers(), 0);
    // Releases control so later tests do not start with it held.
    client->fakeKey(client->keycode(XK_Control_L), false);
}

TEST_F(X11PlatformParts, TopmostWindowIsAboveStickyAndLetsTheMouseThrough)
{
    auto platform = X11InputPlatform::open();
    ASSERT_NE(platform, nullptr);
    platform->setSynchronous(true);

    auto* d = client->display;
    const auto window = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 100, 50, 0, 0, 0);
    XSync(d, False);

    // The window must end up with the ABOVE and STICKY states and an empty input shape.
    platform->makeWindowTopmost(reinterpret_cast<void*>((juce::pointer_sized_uint)window));

    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most 16 atoms of the window's state list, enough for the few states set here.
    ASSERT_EQ(XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_STATE", False), 0, 16, False,
                                 XA_ATOM, &type, &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr);
    std::vector<Atom> states(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
    XFree(data);
    EXPECT_NE(std::find(states.begin(), states.end(), XInternAtom(d, "_NET_WM_STATE_ABOVE", False)),
              states.end());
    EXPECT_NE(
        std::find(states.begin(), states.end(), XInternAtom(d, "_NET_WM_STATE_STICKY", False)),
        states.end());

    // Starting rectangles at -1 makes 0 prove the call filled it in; an empty input shape lets
    // clicks reach the windows below.
    int rectangles = -1, ordering = 0;
    auto* input = XShapeGetRectangles(d, window, ShapeInput, &rectangles, &ordering);
    EXPECT_EQ(rectangles, 0);
    if (input != nullptr)
        XFree(input);

    XDestroyWindow(d, window);
    XSync(d, False);
}

TEST_F(X11PlatformParts, ShowDesktopAsksTheWindowManagerToToggle)
{
    auto platform = X11InputPlatform::open();
    ASSERT_NE(platform, nullptr);
    platform->setSynchronous(true);

    // Stand in for the window manager: receive the root window's client messages.
    auto* d = client->display;
    const auto root = DefaultRootWindow(d);
    // The platform sends its client messages to the root window; selecting SubstructureNotify lets
    // this client see them as a window manager would.
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const auto showing = XInternAtom(d, "_NET_SHOWING_DESKTOP", False);
    // Returns data.l[0] of the last showing-desktop message received, or -1 if none came.
    const auto messageState = [&]() -> long
    {
        XSync(d, False);
        long state = -1;
        while (XPending(d) > 0)
        {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == ClientMessage && e.xclient.message_type == showing)
                state = e.xclient.data.l[0];
        }
        return state;
    };

    platform->toggleShowDesktop();
    // With no property on the root, the toggle asks to show the desktop.
    EXPECT_EQ(messageState(), 1);

    // The window manager says it is showing the desktop; the next toggle asks to stop.
    const long one = 1;
    // Sets the root property a window manager would set while showing the desktop.
    XChangeProperty(d, root, showing, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&one), 1);
    XSync(d, False);
    platform->toggleShowDesktop();
    EXPECT_EQ(messageState(), 0);

    // Removes the property and stops listening on the root, so later tests start without either.
    XDeleteProperty(d, root, showing);
    XSelectInput(d, root, NoEventMask);
    XSync(d, False);
}

} // namespace
} // namespace korvana
