// Round trip of one synthesised key: from the XTest request of the X11 platform layer
// until another X client sees the key (an XInput2 raw key event). Needs an X server
// (run under xvfb-run). The key is a keycode without a keysym, so it types nothing.

#include "actions/platform/X11InputPlatform.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{

// Scans keycodes from the highest down and returns the first whose keysym columns are all
// NoSymbol, or 0 if every keycode has one; the mapping arrives as one row of width keysyms per
// keycode, so a code's row starts at (code - minCode) * width.
int findUnmappedKeycode(Display* display)
{
    int minCode = 0, maxCode = 0, width = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    auto* syms = XGetKeyboardMapping(display, (KeyCode)minCode, maxCode - minCode + 1, &width);
    int found = 0;
    for (int code = maxCode; code >= minCode && found == 0; --code)
    {
        bool empty = true;
        for (int column = 0; column < width; ++column)
            if (syms[(code - minCode) * width + column] != NoSymbol)
                empty = false;
        if (empty)
            found = code;
    }
    XFree(syms);
    return found;
}

/** Waits for the next raw key event of the given kind and keycode. */
void waitForRawKey(Display* display, int xiOpcode, int evtype, int keycode)
{
    // Blocks on the listener's queue and drops every event that is not an XInput generic event
    // whose cookie data could be fetched.
    for (;;)
    {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != GenericEvent || event.xcookie.extension != xiOpcode ||
            !XGetEventData(display, &event.xcookie))
            continue;
        const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
        const bool match = event.xcookie.evtype == evtype && raw->detail == keycode;
        // Freed before the match test so that each fetched cookie is released, matching or not.
        XFreeEventData(display, &event.xcookie);
        if (match)
            return;
    }
}

void BM_XTestKeyRoundTrip(benchmark::State& state)
{
    auto platform = korvana::X11InputPlatform::open();
    Display* listener = XOpenDisplay(nullptr);
    int xiOpcode = 0, event = 0, error = 0;
    if (platform == nullptr || listener == nullptr ||
        !XQueryExtension(listener, "XInputExtension", &xiOpcode, &event, &error))
    {
        if (listener != nullptr)
            XCloseDisplay(listener);
        state.SkipWithError("no X display with XTest and XInput2");
        return;
    }

    // Announces XInput 2.2 to the server before selecting events; the version it writes back is
    // not checked.
    int major = 2, minor = 2;
    XIQueryVersion(listener, &major, &minor);
    // The mask covers every XInput event type, but only raw key press and release are set, on the
    // root window for all master devices.
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{XIAllMasterDevices, sizeof(bits), bits};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISelectEvents(listener, DefaultRootWindow(listener), &mask, 1);
    // Makes the selection take effect on the server before the first key is posted, so that the
    // first press can be seen.
    XSync(listener, False);

    const int keycode = findUnmappedKeycode(listener);
    std::vector<double> samples;

    // Only the press is timed; waiting for the release leaves the key up before the next round.
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        platform->postKey(keycode, true);
        waitForRawKey(listener, xiOpcode, XI_RawKeyPress, keycode);
        const auto elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        samples.push_back(elapsed * 1.0e6);

        platform->postKey(keycode, false);
        waitForRawKey(listener, xiOpcode, XI_RawKeyRelease, keycode);
    }

    if (!samples.empty())
    {
        std::sort(samples.begin(), samples.end());
        // Picks index floor(q × count), clamped to the last; with 2000 samples, p50 is index 1000
        // and p99 index 1980.
        const auto at = [&](double q)
        { return samples[std::min(samples.size() - 1, (size_t)(q * (double)samples.size()))]; };
        state.counters["p50_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
    }
    XCloseDisplay(listener);
}

// Manual time makes the reported time the press round trips set above, over a fixed 2000 rounds.
BENCHMARK(BM_XTestKeyRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace
