#pragma once

// A small X client for the X11 tests: a window over the whole screen that has the
// keyboard focus and records what a real application would receive.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace korvana::test
{

/** Whether there is an X server to test against. The first call opens a connection
    that stays open for the whole test run: an X server without clients resets itself,
    and a test connecting during that reset would be refused. */
inline bool haveDisplay()
{
    if (std::getenv("DISPLAY") == nullptr)
        return false;
    static Display* const keepServerAlive = []
    {
        // A server that is resetting after the previous test process refuses us briefly.
        for (int attempt = 0; attempt < 40; ++attempt)
        {
            if (auto* d = XOpenDisplay(nullptr))
                return d;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return static_cast<Display*>(nullptr);
    }();
    return keepServerAlive != nullptr;
}

class X11TestClient
{
public:
    X11TestClient()
    {
        display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return;

        const auto screen = DefaultScreen(display);
        width = DisplayWidth(display, screen);
        height = DisplayHeight(display, screen);

        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;
        window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, (unsigned)width,
                               (unsigned)height, 0, CopyFromParent, InputOutput, nullptr,
                               CWOverrideRedirect | CWEventMask, &attributes);
        XMapRaised(display, window);
        for (;;)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify)
                break;
        }
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }

    ~X11TestClient()
    {
        if (display != nullptr)
        {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }

    bool isOpen() const { return display != nullptr; }

    /** Everything the server has sent so far (after a round trip), then forgets it. */
    std::vector<XEvent> takeEvents()
    {
        XSync(display, False);
        std::vector<XEvent> events;
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress || event.type == KeyRelease || event.type == ButtonPress ||
                event.type == ButtonRelease || event.type == MotionNotify)
                events.push_back(event);
        }
        return events;
    }

    int keycode(KeySym sym) const { return XKeysymToKeycode(display, sym); }

    bool isKeyDown(int keycode) const
    {
        char keys[32] = {};
        XQueryKeymap(display, keys);
        return (keys[keycode / 8] & (1 << (keycode % 8))) != 0;
    }

    /** Simulates another keyboard's key through XTest on this client's connection. */
    void fakeKey(int keycode, bool down)
    {
        XTestFakeKeyEvent(display, (unsigned)keycode, down ? True : False, CurrentTime);
        XSync(display, False);
    }

    void movePointer(int x, int y)
    {
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XSync(display, False);
    }

    void pointer(int& x, int& y) const
    {
        Window root = 0, child = 0;
        int wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
    }

    std::vector<KeySym> keymap(int& minCode, int& maxCode, int& perCode) const
    {
        XDisplayKeycodes(display, &minCode, &maxCode);
        auto* syms =
            XGetKeyboardMapping(display, (KeyCode)minCode, maxCode - minCode + 1, &perCode);
        std::vector<KeySym> result(syms, syms + (maxCode - minCode + 1) * perCode);
        XFree(syms);
        return result;
    }

    Display* display = nullptr;
    Window window = 0;
    int width = 0;
    int height = 0;
};

} // namespace korvana::test
