// A window manager's request to close a window reaches the program's handler
// before JUCE; a request the handler takes never reaches the window's component.

#include "actions/platform/WindowCloseRequests.h"
#include "actions/platform/QueuedWindowEvents.h"

#include "GuiTestHelpers.h"
#include "TestDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <vector>

namespace korvana
{
namespace
{

class CountingWindow : public juce::DocumentWindow
{
public:
    CountingWindow()
        : juce::DocumentWindow("close me", juce::Colours::black, allButtons)
    {
        setUsingNativeTitleBar(true);
        setSize(200, 100);
        setVisible(true);
    }
    void closeButtonPressed() override { ++closes; }
    int closes = 0;
};

/** Sends a client message to the window as a window manager does. */
void sendClientMessage(unsigned long window, const char* type, const char* datum)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, datum, False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
}

TEST(WindowCloseRequestsTest, TheHandlerSeesCloseRequestsFirstAndKeepsWhatItTakes)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";

    CountingWindow window;
    const auto handle = (unsigned long)(juce::pointer_sized_uint)window.getWindowHandle();
    std::vector<unsigned long> asked;
    bool take = true;
    const auto previous = WindowCloseRequests::install(
        [&](unsigned long requested)
        {
            asked.push_back(requested);
            return take;
        });

    struct Case
    {
        const char* what;
        const char* type;
        const char* datum;
        bool take;
        size_t asked;
        int closes;
    };
    const Case cases[] = {
        {"taken by the handler", "WM_PROTOCOLS", "WM_DELETE_WINDOW", true, 1, 0},
        {"left to the window", "WM_PROTOCOLS", "WM_DELETE_WINDOW", false, 2, 1},
        {"another protocol: not a close request", "WM_PROTOCOLS", "WM_TAKE_FOCUS", true, 2, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        take = c.take;
        sendClientMessage(handle, c.type, c.datum);
        // Handled once the message has come through; a handled focus request
        // changes nothing to wait for, so a short while is given to every case.
        test::pumpUntil(
            [&]
            {
                QueuedWindowEvents::handleSoon(); // as the program's windows do
                return asked.size() == c.asked && window.closes == c.closes;
            },
            2000);
        test::pump(100);
        EXPECT_EQ(asked.size(), c.asked);
        EXPECT_EQ(window.closes, c.closes);
        if (!asked.empty())
        {
            EXPECT_EQ(asked.back(), handle);
        }
    }
    WindowCloseRequests::install(previous);
}

} // namespace
} // namespace korvana
