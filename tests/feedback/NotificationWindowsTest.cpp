// The notification windows on a real X server: where they appear, how long they
// live, that a new code replaces a window at once, that clicks fall through them to
// the window below, and screenshots of the centred 2 x 2 block.

#include "SystemEventsTestFixture.h"

#include "actions/platform/X11InputPlatform.h"
#include "feedback/NotificationPlacement.h"
#include "feedback/NotificationWindows.h"

#include "X11TestClient.h"

#include "TestScreenshots.h"

#include <gtest/gtest.h>

namespace korvana::test
{
namespace
{

// One code per slot.
constexpr GestureCode leftSwipe = 0x2711;  // left gesture slot
constexpr GestureCode leftMode = 0x10201;  // left mode slot: trigger mode
constexpr GestureCode rightTap = 0x0B02;   // right gesture slot: thumb lift
constexpr GestureCode rightMode = 0x30202; // right mode slot: steering mode

::Window xWindowOf(juce::Component* component)
{
    auto* peer = component != nullptr ? component->getPeer() : nullptr;
    return peer != nullptr
               ? (::Window) reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle())
               : 0;
}

/** The X windows directly below the root, bottom to top. */
std::vector<::Window> stackingOrder(Display* d)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<::Window> result;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) != 0)
    {
        result.assign(children, children + count);
        if (children != nullptr)
            XFree(children);
    }
    return result;
}

bool isMappedOnScreen(Display* d, ::Window w)
{
    const auto all = stackingOrder(d);
    if (std::find(all.begin(), all.end(), w) == all.end())
        return false;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(d, w, &attributes) != 0 && attributes.map_state == IsViewable;
}

/** The window's place and size as the X server has it, in screen pixels. */
juce::Rectangle<int> screenBounds(Display* d, ::Window w)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(d, w, &attributes);
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

/** What the screen shows in an area, as another X client reads it. */
juce::Image grabScreen(Display* d, juce::Rectangle<int> area)
{
    juce::Image image(juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    auto* shot =
        XGetImage(d, DefaultRootWindow(d), area.getX(), area.getY(), (unsigned)area.getWidth(),
                  (unsigned)area.getHeight(), AllPlanes, ZPixmap);
    if (shot == nullptr)
        return image;
    juce::Image::BitmapData out(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel(shot, x, y);
            out.setPixelColour(x, y,
                               juce::Colour((juce::uint8)((pixel >> 16) & 0xff),
                                            (juce::uint8)((pixel >> 8) & 0xff),
                                            (juce::uint8)(pixel & 0xff)));
        }
    XDestroyImage(shot);
    return image;
}

void pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

juce::Rectangle<int> mainUserArea()
{
    return juce::Desktop::getInstance().getDisplays().displays.getReference(0).userArea;
}

/** Something to look at behind the windows. */
class Backdrop : public juce::Component
{
public:
    Backdrop()
    {
        setOpaque(true);
        setBounds(juce::Desktop::getInstance().getDisplays().displays.getReference(0).totalArea);
        addToDesktop(0);
        setVisible(true);
    }

    void paint(juce::Graphics& g) override
    {
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff2f6d8f), 0.0f, 0.0f,
                                               juce::Colour(0xffc9a45c), (float)getWidth(),
                                               (float)getHeight(), false));
        g.fillAll();
        g.setColour(juce::Colours::white.withAlpha(0.25f));
        for (int x = 0; x < getWidth(); x += 64)
            g.drawVerticalLine(x, 0.0f, (float)getHeight());
        for (int y = 0; y < getHeight(); y += 64)
            g.drawHorizontalLine(y, 0.0f, (float)getWidth());
    }
};

class NotificationWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!haveDisplay())
            GTEST_SKIP() << "needs an X display";
        client = XOpenDisplay(nullptr);
        ASSERT_NE(client, nullptr);
        platform = X11InputPlatform::open();
        ASSERT_NE(platform, nullptr);
        platform->setSynchronous(true);
        windows = makeWindows();
    }

    void TearDown() override
    {
        windows.reset();
        platform.reset();
        if (client != nullptr)
            XCloseDisplay(client);
    }

    std::unique_ptr<NotificationWindows> makeWindows()
    {
        return std::make_unique<NotificationWindows>(
            [this](void* handle)
            {
                lifted.push_back(handle);
                platform->makeWindowTopmost(handle);
            });
    }

    /** Shows the four slots' codes and waits until the server shows them. */
    void showAll(NotificationWindows& w, const HudOptions& options)
    {
        for (const auto code : {leftSwipe, leftMode, rightTap, rightMode})
            EXPECT_TRUE(w.showNotification(code, options));
        pump(150);
        XSync(client, False);
    }

    Display* client = nullptr;
    std::unique_ptr<X11InputPlatform> platform;
    std::unique_ptr<NotificationWindows> windows;
    std::vector<void*> lifted;
};

TEST_F(NotificationWindowsTest, EachPositionPutsTheFourWindowsWhereItsRuleSays)
{
    const auto area = mainUserArea();
    for (int position = 0; position <= 6; ++position)
        for (const bool compact : {false, true})
        {
            SCOPED_TRACE("position " + std::to_string(position) +
                         (compact ? ", compact" : ", normal"));
            auto w = makeWindows();
            HudOptions options;
            options.position = position;
            options.compact = compact;
            showAll(*w, options);

            const juce::Point<int> size =
                compact ? juce::Point<int>(180, 120) : juce::Point<int>(320, 160);
            const std::pair<NotificationWindows::Slot, GestureCode> slots[] = {
                {NotificationWindows::leftGesture, leftSwipe},
                {NotificationWindows::leftMode, leftMode},
                {NotificationWindows::rightGesture, rightTap},
                {NotificationWindows::rightMode, rightMode}};
            for (const auto& [slot, code] : slots)
            {
                auto* window = w->getWindow(slot);
                ASSERT_NE(window, nullptr);
                EXPECT_EQ(window->getCode(), code);
                const auto xWindow = xWindowOf(window);
                ASSERT_TRUE(isMappedOnScreen(client, xWindow));
                const bool left = slot == NotificationWindows::leftGesture ||
                                  slot == NotificationWindows::leftMode;
                const bool mode =
                    slot == NotificationWindows::leftMode || slot == NotificationWindows::rightMode;
                const auto expected = notificationWindowPosition(position, area, size, left, mode);
                EXPECT_EQ(screenBounds(client, xWindow),
                          juce::Rectangle<int>(expected.x, expected.y, size.x, size.y));
            }
        }
}

TEST_F(NotificationWindowsTest, WindowsAreLiftedAndTakeNoFocusOrClicks)
{
    showAll(*windows, {});
    ASSERT_EQ(lifted.size(), 4u);
    for (int slot = 0; slot < 4; ++slot)
    {
        auto* window = windows->getWindow(static_cast<NotificationWindows::Slot>(slot));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getPeer()->getNativeHandle(), lifted[(size_t)slot]);
        EXPECT_TRUE(window->isAlwaysOnTop());
        EXPECT_FALSE(window->isOpaque());
        EXPECT_FALSE(window->getWantsKeyboardFocus());
        EXPECT_EQ(window->getPeer()->getStyleFlags() & 1030, 1030);
    }
}

TEST_F(NotificationWindowsTest, ASecondCodeInTheSameSlotReplacesTheWindowAtOnce)
{
    HudOptions options;
    ASSERT_TRUE(windows->showNotification(0x1711, options));
    pump(50);
    auto* first = windows->getWindow(NotificationWindows::leftGesture);
    const auto firstX = xWindowOf(first);
    ASSERT_TRUE(isMappedOnScreen(client, firstX));

    // The same code again opens nothing while the gesture has not ended.
    EXPECT_FALSE(windows->showNotification(0x1711, options));
    EXPECT_EQ(windows->getWindow(NotificationWindows::leftGesture), first);

    // Another code takes the window's place at once, without fading: only the
    // content changed, so the window stays and shows the new code.
    EXPECT_TRUE(windows->showNotification(0x1721, options));
    XSync(client, False);
    pump(50);
    auto* second = windows->getWindow(NotificationWindows::leftGesture);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getCode(), 0x1721);
    EXPECT_FLOAT_EQ(second->getAlpha(), 1.0f);
    EXPECT_EQ(xWindowOf(second), firstX);
    EXPECT_TRUE(isMappedOnScreen(client, firstX));

    // Once the gesture ended, the same code shows again.
    windows->releaseNotification(0x1721);
    EXPECT_EQ(windows->getLastCode(NotificationWindows::leftGesture), 0);
    EXPECT_TRUE(windows->showNotification(0x1721, options));
}

struct ReuseCase
{
    const char* name;
    std::function<void(NotificationWindows&, HudOptions&)> between; // after the first window
    juce::int64 laterMs; // how much later the second code comes
    bool sameWindow;     // the second code is shown in the first window
    bool compactAfter;   // the style of the window showing the second code
};

/** A flood of gestures must change what windows show, not make and destroy X
    windows: a new window only when the style changed, at most one per slot in a
    display frame, and a hidden mode window comes back for the next mode change. */
TEST_F(NotificationWindowsTest, WindowsAreKeptWhileOnlyTheirContentChanges)
{
    const ReuseCase cases[] = {
        {"another code", [](NotificationWindows&, HudOptions&) {}, 100, true, false},
        {"while fading",
         [](NotificationWindows& w, HudOptions&)
         {
             juce::Desktop::getInstance().getAnimator().animateComponent(
                 w.getWindow(NotificationWindows::leftMode), {0, 0, 320, 160}, 0.2f, 10, false, 1.0,
                 1.0);
             pump(100);
         },
         100, true, false},
        {"hidden by a hand coming",
         [](NotificationWindows& w, HudOptions&) { w.hideModeNotifications(); }, 100, true, false},
        {"compact chosen", [](NotificationWindows&, HudOptions& o) { o.compact = true; }, 100,
         false, true},
        {"compact chosen within the same display frame",
         [](NotificationWindows&, HudOptions& o) { o.compact = true; }, 5, true, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        juce::int64 time = 1000000;
        NotificationWindows w(nullptr, [&] { return time; });
        HudOptions options;
        ASSERT_TRUE(w.showNotification(leftMode, options));
        auto* first = w.getWindow(NotificationWindows::leftMode);
        ASSERT_NE(first, nullptr);
        const auto firstX = xWindowOf(first);

        c.between(w, options);
        time += c.laterMs;
        const GestureCode other = 0x30201; // left steering mode
        ASSERT_TRUE(w.showNotification(other, options));
        pump(100);
        XSync(client, False);

        auto* second = w.getWindow(NotificationWindows::leftMode);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->getCode(), other);
        EXPECT_FLOAT_EQ(second->getAlpha(), 1.0f);
        EXPECT_EQ(second->isCompact(), c.compactAfter);
        EXPECT_EQ(xWindowOf(second) == firstX, c.sameWindow);
        EXPECT_TRUE(isMappedOnScreen(client, xWindowOf(second)));
        if (!c.sameWindow)
        {
            EXPECT_FALSE(isMappedOnScreen(client, firstX));
        }
    }
}

TEST_F(NotificationWindowsTest, ModeSlotsSkipStabilisationAndHideAtOnce)
{
    HudOptions options;
    EXPECT_FALSE(windows->showNotification(0x20201, options)); // steering stabilisation
    EXPECT_FALSE(windows->showNotification(0x40202, options)); // trigger stabilisation
    EXPECT_EQ(windows->getWindow(NotificationWindows::leftMode), nullptr);
    EXPECT_EQ(windows->getWindow(NotificationWindows::rightMode), nullptr);

    showAll(*windows, options);
    const auto leftModeX = xWindowOf(windows->getWindow(NotificationWindows::leftMode));
    windows->hideModeNotifications();
    XSync(client, False);
    pump(50);
    EXPECT_EQ(windows->getWindow(NotificationWindows::leftMode), nullptr);
    EXPECT_EQ(windows->getWindow(NotificationWindows::rightMode), nullptr);
    EXPECT_FALSE(isMappedOnScreen(client, leftModeX));
    EXPECT_NE(windows->getWindow(NotificationWindows::leftGesture), nullptr);
    EXPECT_NE(windows->getWindow(NotificationWindows::rightGesture), nullptr);
    // The slots still remember what they showed.
    EXPECT_EQ(windows->getLastCode(NotificationWindows::leftMode), leftMode);
}

TEST_F(NotificationWindowsTest, ClicksFallThroughToTheWindowBelow)
{
    // Another application's window over the whole screen, recording what it gets.
    X11TestClient below;
    ASSERT_TRUE(below.isOpen());
    showAll(*windows, {});

    auto* window = windows->getWindow(NotificationWindows::rightGesture);
    const auto bounds = screenBounds(client, xWindowOf(window));
    // The notification is above the other window...
    const auto order = stackingOrder(client);
    const auto hud = std::find(order.begin(), order.end(), xWindowOf(window));
    const auto other = std::find(order.begin(), order.end(), below.window);
    ASSERT_NE(hud, order.end());
    ASSERT_NE(other, order.end());
    EXPECT_GT(hud - order.begin(), other - order.begin());
    below.takeEvents();

    // ...yet a click on it reaches the window below, as a person would click.
    const auto centre = bounds.getCentre();
    juce::ChildProcess xdotool;
    ASSERT_TRUE(xdotool.start(juce::StringArray{"xdotool", "mousemove", juce::String(centre.x),
                                                juce::String(centre.y), "click", "1"}));
    xdotool.waitForProcessToFinish(5000);

    std::vector<XEvent> presses;
    for (int i = 0; i < 50 && presses.empty(); ++i)
    {
        pump(20);
        for (const auto& event : below.takeEvents())
            if (event.type == ButtonPress)
                presses.push_back(event);
    }
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].xbutton.window, below.window);
    EXPECT_EQ(presses[0].xbutton.x_root, centre.x);
    EXPECT_EQ(presses[0].xbutton.y_root, centre.y);
}

//==============================================================================
/** The executor with real notification windows and its real timer and clock. */
class NotificationWindowsTimingTest : public SystemEventsTestBase
{
protected:
    void SetUp() override
    {
        if (!haveDisplay())
            GTEST_SKIP() << "needs an X display";
        SystemEvents::Services services;
        auto hud = std::make_unique<NotificationWindows>(nullptr);
        windows = hud.get();
        services.notifications = std::move(hud);
        executor = std::make_unique<SystemEvents>(document, std::move(services));
    }

    NotificationWindows* windows = nullptr;
};

struct Lifetime
{
    juce::uint32 fadeStart = 0; // when its alpha first dropped below 1
    juce::uint32 gone = 0;      // when the slot lost it
};

TEST_F(NotificationWindowsTimingTest, WindowsFadeAndAreGoneWithinAboutTwoSeconds)
{
    const auto start = juce::Time::getMillisecondCounter();
    executor->showNotification(leftSwipe);
    executor->showNotification(rightMode);
    ASSERT_NE(windows->getWindow(NotificationWindows::leftGesture), nullptr);
    ASSERT_NE(windows->getWindow(NotificationWindows::rightMode), nullptr);

    Lifetime gesture, mode;
    bool sawHalfFaded = false;
    while (juce::Time::getMillisecondCounter() - start < 3500 &&
           (gesture.gone == 0 || mode.gone == 0))
    {
        pump(10);
        const auto t = juce::Time::getMillisecondCounter() - start;
        for (auto [slot, lifetime] : {std::pair<NotificationWindows::Slot, Lifetime*>{
                                          NotificationWindows::leftGesture, &gesture},
                                      {NotificationWindows::rightMode, &mode}})
        {
            auto* window = windows->getWindow(slot);
            if (window == nullptr)
            {
                if (lifetime->gone == 0)
                    lifetime->gone = t;
                continue;
            }
            if (window->getAlpha() < 1.0f && lifetime->fadeStart == 0)
                lifetime->fadeStart = t;
            if (window->getAlpha() > 0.2f && window->getAlpha() < 0.8f)
                sawHalfFaded = true;
        }
    }

    // A gesture window: 1 s, a 400 ms fade, gone at the tick after (about 1.6 s);
    // the upper bounds leave room for a busy machine's late timer.
    EXPECT_GE(gesture.fadeStart, 950u);
    EXPECT_LE(gesture.fadeStart, 1500u);
    EXPECT_GE(gesture.gone, gesture.fadeStart + 380u);
    EXPECT_LE(gesture.gone, 2200u);
    // A mode window: 1.5 s, then the same (about 2.1 s).
    EXPECT_GE(mode.fadeStart, 1450u);
    EXPECT_LE(mode.fadeStart, 2000u);
    EXPECT_GE(mode.gone, mode.fadeStart + 380u);
    EXPECT_LE(mode.gone, 2700u);
    EXPECT_TRUE(sawHalfFaded);
}

//==============================================================================
class NotificationScreenshotTest : public NotificationWindowsTest
{
protected:
    /** Shows the centred block over the backdrop and saves what the screen shows,
        plus the same block rendered as a compositing desktop blends it. */
    void shoot(bool compact, const juce::String& name)
    {
        Backdrop backdrop;
        pump(100);
        HudOptions options;
        options.compact = compact;
        options.transparency = 0.8f;
        showAll(*windows, options);
        pump(200);

        const auto block =
            screenBounds(client, xWindowOf(windows->getWindow(NotificationWindows::leftGesture)))
                .getUnion(screenBounds(
                    client, xWindowOf(windows->getWindow(NotificationWindows::rightMode))))
                .expanded(24);
        const auto shot = grabScreen(client, block);
        EXPECT_TRUE(saveScreenshot(shot, name + ".png"));

        // The X server without a compositor shows the windows' translucent pixels
        // as if opaque; a desktop with one blends them with what is below.
        juce::Image blended(juce::Image::RGB, block.getWidth(), block.getHeight(), true);
        {
            juce::Graphics g(blended);
            g.setOrigin(-block.getX(), -block.getY());
            backdrop.paintEntireComponent(g, false);
            for (int slot = 0; slot < 4; ++slot)
            {
                auto* window = windows->getWindow(static_cast<NotificationWindows::Slot>(slot));
                const juce::Graphics::ScopedSaveState state(g);
                g.setOrigin(window->getPosition());
                window->paintEntireComponent(g, false);
            }
        }
        EXPECT_TRUE(saveScreenshot(blended, name + "-blended.png"));

        // The windows are on the screen: inside the first one it is dark, not the
        // bright backdrop.
        EXPECT_LT(shot.getPixelAt(24 + 30, 24 + 30).getBrightness(), 0.3f);
        EXPECT_GT(shot.getPixelAt(8, 8).getBrightness(), 0.3f);
    }
};

TEST_F(NotificationScreenshotTest, CentredBlockNormal)
{
    shoot(false, "hud-centred-normal");
}

TEST_F(NotificationScreenshotTest, CentredBlockCompact)
{
    shoot(true, "hud-centred-compact");
}

} // namespace
} // namespace korvana::test
