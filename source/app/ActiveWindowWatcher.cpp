/*
 * Runs a background thread on its own X connection that watches the root window's
 * _NET_ACTIVE_WINDOW, waits settleMs after the last change, then reads that window's class hint,
 * process id and executable into a Program and posts it to the message thread. Windows of this
 * process are passed over. The constructor opens a wake pipe and starts the thread. The destructor
 * clears the shared alive flag, writes to the pipe to end the blocking poll and waits up to 2 s
 * for the thread.
 */
#include "app/ActiveWindowWatcher.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

namespace korvana
{
namespace
{
/** One property of a window as 32-bit items (XIDs, CARDINALs), or empty. */
std::vector<unsigned long> cardinals(Display* display, Window window, Atom property, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // Asks for at most 16 32-bit items of the given type. The result stays empty when the call
    // fails, returns no data or has a format other than 32. With format 32 Xlib hands the items
    // back as longs, hence the unsigned long cast.
    if (XGetWindowProperty(display, window, property, 0, 16, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32)
    {
        auto* items = reinterpret_cast<unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data != nullptr)
        XFree(data);
    return values;
}
} // namespace

ActiveWindowWatcher::ActiveWindowWatcher(Callback c)
    : juce::Thread("Focus Watcher")
    , callback(std::move(c))
{
    // Without the pipe the poll never blocks for long: idleWait drops to 250 ms, so
    // threadShouldExit is still checked.
    if (pipe(wakePipe) != 0)
        wakePipe[0] = wakePipe[1] = -1; // then the thread looks for its end now and then
    startThread();
}

ActiveWindowWatcher::~ActiveWindowWatcher()
{
    // Cleared first, so a callback already queued with callAsync finds it false and does nothing
    // once this object is gone.
    alive->store(false);
    signalThreadShouldExit();
    if (wakePipe[1] >= 0)
    {
        [[maybe_unused]] const auto written = write(wakePipe[1], "q", 1);
    }
    stopThread(2000);
    for (const int fd : wakePipe)
        if (fd >= 0)
            close(fd);
}

bool ActiveWindowWatcher::seesEveryWindow()
{
    const auto type = juce::SystemStats::getEnvironmentVariable("XDG_SESSION_TYPE", {});
    if (type == "wayland")
        return false;
    if (type == "x11")
        return true;
    return juce::SystemStats::getEnvironmentVariable("WAYLAND_DISPLAY", {}).isEmpty();
}

juce::String ActiveWindowWatcher::executableOf(int pid)
{
    if (pid <= 0)
        return {};
    char target[4096];
    const auto link = "/proc/" + std::to_string(pid) + "/exe";
    // readlink writes no terminator, so one byte is kept free for it.
    const auto length = readlink(link.c_str(), target, sizeof(target) - 1);
    if (length > 0)
    {
        // For example /usr/bin/foo (deleted) trims to /usr/bin/foo and gives foo; a path without
        // the suffix is kept whole.
        target[length] = 0;
        // A replaced executable reads "name (deleted)".
        return juce::File(
                   juce::String::fromUTF8(target).upToLastOccurrenceOf(" (deleted)", false, false))
            .getFileName();
    }
    // Another user's program: its short name is still readable.
    return juce::File("/proc/" + juce::String(pid) + "/comm").loadFileAsString().trim();
}

void ActiveWindowWatcher::run()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    connected = true;

    const Window root = DefaultRootWindow(display);
    const Atom activeAtom = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, root, PropertyChangeMask);
    XSync(display, False);

    const auto ownPid = (unsigned long)getpid();
    // Differs from None and from any window id, so the first read always delivers, even when no
    // window is active.
    Window lastWindow = (Window)-1;
    juce::int64 changedAt = 0; // when the property last changed and was not yet read
    bool pending = true;       // read it once at the start

    const auto readActive = [&]
    {
        const auto ids = cardinals(display, root, activeAtom, XA_WINDOW);
        const Window window = ids.empty() ? None : (Window)ids.front();
        if (window == lastWindow)
            return;

        ApplicationProfiles::Program program;
        unsigned long pid = 0;
        if (window != None)
        {
            XClassHint hint{};
            if (XGetClassHint(display, window, &hint) != 0)
            {
                program.windowInstance = juce::String::fromUTF8(hint.res_name);
                program.windowClass = juce::String::fromUTF8(hint.res_class);
                XFree(hint.res_name);
                XFree(hint.res_class);
            }
            const auto pids = cardinals(display, window, pidAtom, XA_CARDINAL);
            pid = pids.empty() ? 0 : pids.front();
            // lastWindow is left as it was, so going back to the earlier program later counts as
            // no change and delivers nothing.
            if (pid == ownPid)
                return; // Korvana's own window: nothing changes
            program.executable = executableOf((int)pid);
        }
        lastWindow = window;

        // The lambda holds copies of the callback and the alive flag rather than this, so it can
        // safely run after the watcher is destroyed.
        auto deliver = callback;
        auto stillAlive = alive;
        juce::MessageManager::callAsync(
            [deliver, stillAlive, program]
            {
                if (stillAlive->load() && deliver)
                    deliver(program);
            });
    };

    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    const int idleWait = wakePipe[0] >= 0 ? -1 : 250;
    while (!threadShouldExit())
    {
        // Each change restarts the settle time: changes at 1000 and 1100 ms give one read at 1250
        // ms or later.
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == activeAtom)
            {
                pending = true;
                changedAt = juce::Time::getMillisecondCounter();
            }
        }
        const auto now = (juce::int64)juce::Time::getMillisecondCounter();
        if (pending && now - changedAt >= settleMs)
        {
            pending = false;
            readActive();
            continue; // its replies may have brought events into the queue
        }
        // Sleeps just until the settle time ends, kept within 1 to settleMs. For example, at now
        // 1180 after a change at 1100 it waits 70 ms. With nothing pending it blocks until the X
        // socket or the pipe is readable.
        const int wait =
            pending ? (int)juce::jlimit<juce::int64>(1, settleMs, settleMs - (now - changedAt))
                    : idleWait;
        poll(fds, wakePipe[0] >= 0 ? 2 : 1, wait);
    }
    XCloseDisplay(display);
}

} // namespace korvana
