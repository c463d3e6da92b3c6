// What a real X client receives from the X11 platform layer. Run under Xvfb.

#include <gtest/gtest.h>

#include "actions/SystemEvents.h"
#include "actions/platform/NativeInput.h"
#include "actions/platform/X11InputPlatform.h"
#include "document/KorvanaDocument.h"

#include "X11TestClient.h"

#include <X11/XF86keysym.h>

namespace korvana
{
namespace
{
using test::X11TestClient;

class RecordingRunner : public SystemCommandRunner
{
public:
    explicit RecordingRunner(juce::StringArray& sink)
        : commands(sink)
    {
    }
    // Returns 0 for every command, so each system action sees success without anything being run.
    int run(const juce::StringArray& arguments) override
    {
        commands.add(arguments.joinIntoString(" "));
        return 0;
    }
    // Refers to the fixture's array, which must outlive this runner; no copy is taken.
    juce::StringArray& commands;
};

// Each test gets its own X client to observe with and a fresh X11 platform behind NativeInput.
// NativeInput owns the platform, and the fixture keeps a raw pointer to it for platform-only
// calls.
class X11InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a display every test in this fixture is skipped rather than failed.
        if (!test::haveDisplay())
            GTEST_SKIP() << "no X display";

        client = std::make_unique<X11TestClient>();
        ASSERT_TRUE(client->isOpen());

        // The runner records system commands into the fixture's array instead of running them, so
        // power and session actions can be checked safely under Xvfb.
        auto x11 = X11InputPlatform::open(nullptr, std::make_unique<RecordingRunner>(commands));
        ASSERT_NE(x11, nullptr);
        // Taken before ownership moves into NativeInput; it stays valid only while input holds the
        // platform, so no test uses it after input.reset().
        platform = x11.get();
        // Switched on through the raw pointer while it is still directly reachable; the tests
        // inspect the client's events right after each call.
        platform->setSynchronous(true);
        input = std::make_unique<NativeInput>(std::move(x11));
        // Drops whatever the setup produced, so each test's takeEvents starts from its own calls.
        client->takeEvents();
    }

    // Reports whether any of the four left-hand modifiers is down as the client sees the keyboard,
    // to prove injected modifiers were released; right-hand modifier keys are not checked.
    bool anyModifierDown() const
    {
        for (const KeySym sym :
             {KeySym{XK_Shift_L}, KeySym{XK_Control_L}, KeySym{XK_Alt_L}, KeySym{XK_Super_L}})
            if (client->isKeyDown(client->keycode(sym)))
                return true;
        return false;
    }

    // Declared before input, so it is destroyed after it and the runner's reference stays valid
    // while NativeInput shuts down.
    juce::StringArray commands;
    std::unique_ptr<X11TestClient> client;
    X11InputPlatform* platform = nullptr;
    std::unique_ptr<NativeInput> input;
};

// ModifierBit::command arrives as Mod4 and control as Control; Shift and Mod1 must be absent from
// the press state.
TEST_F(X11InputTest, KeyWithControlAndSuperArrivesWithThatStateAndLeavesNoModifierDown)
{
    const auto a = client->keycode(XK_a);
    input->keyDown(a, ModifierBit::control | ModifierBit::command);
    input->keyUp(a);

    bool sawPress = false;
    for (const auto& event : client->takeEvents())
    {
        if (event.type == KeyPress && (int)event.xkey.keycode == a)
        {
            sawPress = true;
            // Masking keeps only the four modifier bits, so lock or pointer-button bits in the
            // state do not affect the comparison.
            EXPECT_EQ(event.xkey.state & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask),
                      (unsigned)(ControlMask | Mod4Mask));
        }
    }
    EXPECT_TRUE(sawPress);
    // The control and super presses wrapped around the key must all be released again by the time
    // keyUp returns.
    EXPECT_FALSE(anyModifierDown());
    EXPECT_FALSE(client->isKeyDown(a));
}

TEST_F(X11InputTest, PhysicallyHeldShiftIsNotReleased)
{
    // Xvfb offers no second keyboard: the user's shift goes down through the client's
    // own XTest request, and the observed state says the user holds it.
    const auto shiftCode = client->keycode(XK_Shift_L);
    const auto a = client->keycode(XK_a);
    client->fakeKey(shiftCode, true);
    // Tells the platform the user already holds shift, so it neither presses it again nor lets it
    // go.
    platform->overridePhysicalModifiers(ModifierBit::shift);

    // Asks for shift and control: only control should be injected, while the press still carries
    // both bits.
    input->keyDown(a, ModifierBit::shift | ModifierBit::control);
    input->keyUp(a);

    bool sawPress = false;
    for (const auto& event : client->takeEvents())
        if (event.type == KeyPress && (int)event.xkey.keycode == a)
        {
            sawPress = true;
            EXPECT_EQ(event.xkey.state & (ShiftMask | ControlMask),
                      (unsigned)(ShiftMask | ControlMask));
        }
    EXPECT_TRUE(sawPress);
    EXPECT_TRUE(client->isKeyDown(shiftCode));
    // The injected control is released, unlike the user's shift.
    EXPECT_FALSE(client->isKeyDown(client->keycode(XK_Control_L)));

    // Nor on destruction.
    input.reset();
    EXPECT_TRUE(client->isKeyDown(shiftCode));
    // Releases the user's shift so later tests start with no modifier down.
    client->fakeKey(shiftCode, false);
}

TEST_F(X11InputTest, EachButtonPressesDragsAndReleases)
{
    struct Case
    {
        int button;
        unsigned xButton;
        unsigned stateMask;
    };
    // Button index 0 reaches X as button 1, index 1 as button 3 and index 2 as button 2.
    const Case cases[] = {{0, 1, Button1Mask}, {1, 3, Button3Mask}, {2, 2, Button2Mask}};

    for (const auto& c : cases)
    {
        // Restarting at 100,100 and clearing events makes front() this case's press; motion of
        // 30,20 then lands at 130,120.
        client->movePointer(100, 100);
        client->takeEvents();

        // With true as the last argument, later motion moves the pointer with the button down,
        // unlike the pinned click in the next test.
        input->pressButton(c.button, 0, true);
        input->movePointer(30, 20);
        input->releaseButton(c.button, 0);

        const auto events = client->takeEvents();
        ASSERT_GE(events.size(), 3u) << c.button;
        EXPECT_EQ(events.front().type, ButtonPress);
        EXPECT_EQ(events.front().xbutton.button, c.xButton);
        EXPECT_EQ(events.front().xbutton.x_root, 100);

        bool dragged = false;
        // The last motion event that reaches 130,120 decides, and it must carry this button's mask
        // to count as a drag.
        for (const auto& e : events)
            if (e.type == MotionNotify && e.xmotion.x_root == 130 && e.xmotion.y_root == 120)
                dragged = (e.xmotion.state & c.stateMask) != 0;
        EXPECT_TRUE(dragged) << c.button;

        EXPECT_EQ(events.back().type, ButtonRelease);
        EXPECT_EQ(events.back().xbutton.button, c.xButton);
        EXPECT_EQ(events.back().xbutton.x_root, 130);
    }
}

// With false as the last argument, the pointer stays where the press happened: another client
// moves it to 200,210, yet the next motion step leaves it at 50,60.
TEST_F(X11InputTest, MomentaryClickKeepsThePointerPinnedAndReleasesThere)
{
    client->movePointer(50, 60);
    input->pressButton(0, ModifierBit::shift, false);
    client->movePointer(200, 210); // the hand moved the pointer meanwhile
    input->movePointer(10, 0);
    int x = 0, y = 0;
    client->pointer(x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);

    input->releaseButton(0, ModifierBit::shift);
    const auto events = client->takeEvents();
    ASSERT_GE(events.size(), 2u);
    // Second from the end because shift's KeyRelease follows the button release.
    const auto& release = events[events.size() - 2];
    EXPECT_EQ(release.type, ButtonRelease);
    EXPECT_EQ(release.xbutton.x_root, 50);
    EXPECT_EQ(release.xbutton.state & ShiftMask, (unsigned)ShiftMask);
    EXPECT_EQ(events.back().type, KeyRelease); // shift comes up after the button
    EXPECT_FALSE(anyModifierDown());
}

// From width-10, +5000 stops at width-1; a huge negative step stops at 0 rather than wrapping.
TEST_F(X11InputTest, MotionIsClampedAtTheScreenEdge)
{
    client->movePointer(client->width - 10, client->height - 10);
    input->movePointer(5000, 5000);
    int x = 0, y = 0;
    client->pointer(x, y);
    EXPECT_EQ(x, client->width - 1);
    EXPECT_EQ(y, client->height - 1);

    input->movePointer(-100000, -100000);
    client->pointer(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(X11InputTest, EachStepStartsWhereThePointerIsNow)
{
    // Another client (a game re-centring it, the user's mouse) moves the pointer
    // between two steps; each step starts from where it really is.
    struct Case
    {
        int fromX, fromY, dx, dy, toX, toY;
    };
    // 20-40 gives -20, clamped to 0; a zero step leaves the pointer where the other client put it.
    const Case cases[] = {{300, 300, 7, -3, 307, 297},
                          {640, 512, -1, 2, 639, 514},
                          {20, 30, -40, 0, 0, 30},
                          {500, 400, 0, 0, 500, 400}};

    for (const auto& c : cases)
    {
        // Stands in for the other client moving the pointer before the step.
        client->movePointer(c.fromX, c.fromY);
        client->takeEvents();
        input->movePointer(c.dx, c.dy);
        int x = 0, y = 0;
        client->pointer(x, y);
        EXPECT_EQ(x, c.toX) << c.fromX;
        EXPECT_EQ(y, c.toY) << c.fromX;
    }
}

TEST_F(X11InputTest, WheelClicksInBothAxesCarryTheRemainder)
{
    client->movePointer(100, 100);
    client->takeEvents();

    // Positive amounts scroll down and right; 48 pixels make one click.
    input->scroll(0, 100, 0);  // 2 clicks down, 4 pixels left over
    input->scroll(0, 44, 0);   // 48 with the remainder: 1 click down
    input->scroll(0, 0, -96);  // 2 clicks left
    input->scroll(0, -30, 50); // nothing up yet, 1 click right

    juce::StringArray presses;
    for (const auto& e : client->takeEvents())
        if (e.type == ButtonPress)
            presses.add(juce::String(e.xbutton.button));
    // Vertical 100 gives 5 5 with 4 left; 4+44 makes 48, one more 5; -96 gives 6 6; -30 makes no
    // click up, and 50 gives one 7 with 2 left.
    EXPECT_EQ(presses.joinIntoString(" "), "5 5 5 6 6 7");
}

TEST_F(X11InputTest, EachScrollActionTurnsTheWheelItsOwnWay)
{
    // Through the executor, as a bound gesture does: X buttons 4 up, 5 down,
    // 6 left, 7 right.
    struct Case
    {
        ActionKind action;
        unsigned xButton;
    };
    // The scroll direction of each action follows from the expected X button: 4 up, 5 down, 6
    // left, 7 right.
    const Case cases[] = {{ActionKind::scrollUp, 4},
                          {ActionKind::scrollDown, 5},
                          {ActionKind::scrollLeft, 6},
                          {ActionKind::scrollRight, 7}};

    for (const auto& c : cases)
    {
        constexpr GestureCode moveUp = 0x311;
        KorvanaDocument document("scrolling");
        document.setGestureConfig(
            GestureConfig(moveUp, c.action, juce::ModifierKeys(), -1, 0, {}, {}), false);
        // Each case builds its own platform and NativeInput for the executor, apart from the
        // fixture's input, but records into the same command array.
        auto x11 = X11InputPlatform::open(nullptr, std::make_unique<RecordingRunner>(commands));
        ASSERT_NE(x11, nullptr);
        x11->setSynchronous(true);
        SystemEvents::Services services;
        services.input = std::make_unique<NativeInput>(std::move(x11));
        SystemEvents executor(document, std::move(services));

        client->movePointer(100, 100);
        client->takeEvents();
        executor.beginGesture();
        // Exactly two presses of this action's button are expected from this one amount.
        executor.processGesture(moveUp, 100.0f); // two clicks' worth
        executor.endGesture();

        juce::StringArray presses;
        for (const auto& e : client->takeEvents())
            if (e.type == ButtonPress)
                presses.add(juce::String(e.xbutton.button));
        EXPECT_EQ(presses.joinIntoString(" "),
                  juce::String(c.xButton) + " " + juce::String(c.xButton))
            << int(c.action);
    }
}

// Key type 23 maps to XF86XK_KbdLightOnOff; with that keysym removed from every keycode, the
// platform must borrow a keycode for the press and give it back after the release.
TEST_F(X11InputTest, MediaKeyMissingFromTheKeymapArrivesAndTheKeymapIsRestored)
{
    const KeySym sym = XF86XK_KbdLightOnOff;
    ASSERT_EQ(X11InputPlatform::keysymForKeyType(23), (unsigned long)sym);

    // Make sure the keymap lacks it, whatever the server started with.
    int minCode = 0, maxCode = 0, width = 0;
    // The keymap comes back flat: width keysyms per keycode from minCode to maxCode, indexed as
    // (code - minCode) * width + column.
    auto original = client->keymap(minCode, maxCode, width);
    for (int code = minCode; code <= maxCode; ++code)
        for (int column = 0; column < width; ++column)
            if (original[(size_t)((code - minCode) * width + column)] == sym)
            {
                std::vector<KeySym> empty((size_t)width, NoSymbol);
                XChangeKeyboardMapping(client->display, code, width, empty.data(), 1);
            }
    XSync(client->display, False);
    // The keymap without the keysym; after the release it must equal this exactly.
    const auto before = client->keymap(minCode, maxCode, width);

    input->systemKeyDown(23);
    const auto pressed = client->takeEvents();
    ASSERT_EQ(pressed.size(), 1u);
    ASSERT_EQ(pressed[0].type, KeyPress);
    const auto code = (int)pressed[0].xkey.keycode;
    const auto during = client->keymap(minCode, maxCode, width);
    // During the press, column 0 of the pressed keycode holds the keysym.
    EXPECT_EQ(during[(size_t)((code - minCode) * width)], sym);

    input->systemKeyUp(23);
    const auto released = client->takeEvents();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].type, KeyRelease);
    EXPECT_EQ((int)released[0].xkey.keycode, code);
    EXPECT_EQ(client->keymap(minCode, maxCode, width), before);

    // Put back what the server had.
    XChangeKeyboardMapping(client->display, minCode, width, original.data(), maxCode - minCode + 1);
    XSync(client->display, False);
}

TEST_F(X11InputTest, MediaKeyAlreadyInTheKeymapUsesItsKey)
{
    int minCode = 0, maxCode = 0, width = 0;
    const auto before = client->keymap(minCode, maxCode, width);
    // A keycode of 0 means no key in the keymap carries the play keysym.
    const auto play = client->keycode(XF86XK_AudioPlay);
    if (play == 0)
        GTEST_SKIP() << "keymap has no play key";

    // Media key 0 must come out on the keymap's existing play key, and the keymap must not change.
    input->mediaKeyDown(0);
    input->mediaKeyUp(0);
    const auto events = client->takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ((int)events[0].xkey.keycode, play);
    EXPECT_EQ(client->keymap(minCode, maxCode, width), before);
}

TEST_F(X11InputTest, KeycodesOutsideTheKeyboardAreIgnoredWithoutErrors)
{
    // Keycodes 0 and 100000 lie outside the keyboard: no key event arrives, but control for the
    // second call still goes down and up, giving exactly two events.
    input->keyDown(0, 0);
    input->keyUp(0);
    input->keyDown(100000, ModifierBit::control);
    input->keyUp(100000);
    EXPECT_EQ(client->takeEvents().size(), 2u); // control down and up, no key
    EXPECT_FALSE(anyModifierDown());

    // A window that is gone: the X error is absorbed, the program goes on.
    const auto gone = XCreateSimpleWindow(client->display, DefaultRootWindow(client->display), 0, 0,
                                          10, 10, 0, 0, 0);
    XDestroyWindow(client->display, gone);
    XSync(client->display, False);
    const auto errorsBefore = platform->getErrorCount();
    // A destroyed window makes the X request fail; the platform counts the error instead of the
    // program ending.
    input->makeWindowTopmost(reinterpret_cast<void*>((juce::pointer_sized_uint)gone));
    EXPECT_GT(platform->getErrorCount(), errorsBefore);
}

TEST_F(X11InputTest, SystemActionsOnlyReachTheInjectedRunner)
{
    // Six indexes give only five commands: index 5 adds none.
    for (int index = 0; index <= 5; ++index)
        input->runSystemAction(index);
    ASSERT_EQ(commands.size(), 5);
    EXPECT_EQ(commands[0], "loginctl lock-session");
    EXPECT_EQ(commands[1], "systemctl suspend");
    // Only the prefix is checked; the rest of that command is not fixed by this test.
    EXPECT_TRUE(commands[2].startsWith("loginctl terminate-session "));
    EXPECT_EQ(commands[3], "systemctl reboot");
    EXPECT_EQ(commands[4], "systemctl poweroff");
}

// Destroying NativeInput releases what is still held in this order: the button, the key, its alt,
// then caps lock.
TEST_F(X11InputTest, DestructionReleasesHeldKeysButtonsAndCapsLock)
{
    const auto a = client->keycode(XK_a);
    input->capsLockDown(0);
    input->keyDown(a, ModifierBit::alt);
    input->pressButton(0, 0, true);
    EXPECT_TRUE(client->isKeyDown(a));

    // Only the last four events are checked; earlier ones are the presses themselves.
    input.reset();
    const auto events = client->takeEvents();
    ASSERT_GE(events.size(), 4u);
    const auto n = events.size();
    EXPECT_EQ(events[n - 4].type, ButtonRelease);
    EXPECT_EQ(events[n - 3].type, KeyRelease);
    EXPECT_EQ((int)events[n - 3].xkey.keycode, a);
    EXPECT_EQ((int)events[n - 2].xkey.keycode, client->keycode(XK_Alt_L));
    EXPECT_EQ((int)events[n - 1].xkey.keycode, client->keycode(XK_Caps_Lock));
    EXPECT_FALSE(anyModifierDown());
    EXPECT_FALSE(client->isKeyDown(client->keycode(XK_Caps_Lock)));

    // Caps lock went down and up once: lock state is now on; switch it back off.
    client->fakeKey(client->keycode(XK_Caps_Lock), true);
    client->fakeKey(client->keycode(XK_Caps_Lock), false);
}

} // namespace
} // namespace korvana
