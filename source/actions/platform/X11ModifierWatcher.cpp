#include "actions/platform/X11ModifierWatcher.h"

#include "actions/platform/InputPlatform.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <set>
#include <unistd.h>

namespace korvana
{

struct X11ModifierWatcher::Impl
{
    Display* display = nullptr;
    int xiOpcode = 0;
    bool ignoreXTest = true;
    Window syncWindow = 0;
    Atom syncAtom = 0;
    int wakePipe[2] = {-1, -1};

    std::set<int> ignoredDevices;
    std::map<int, int> modifierOfKeycode;      // keycode -> modifier bit
    std::map<int, std::set<int>> heldByDevice; // source device -> modifier keycodes down

    std::mutex syncMutex;
    std::condition_variable syncDone;
    long syncRequested = 0;
    long syncSeen = 0;

    ~Impl()
    {
        if (display != nullptr)
            XCloseDisplay(display);
        for (auto fd : wakePipe)
            if (fd >= 0)
                close(fd);
    }

    void readDevices()
    {
        ignoredDevices.clear();
        if (!ignoreXTest)
            return;

        int count = 0;
        auto* devices = XIQueryDevice(display, XIAllDevices, &count);
        for (int i = 0; i < count; ++i)
        {
            // The XTest slaves carry the input that clients synthesise, ours included.
            const juce::String name(devices[i].name);
            if (name.contains("XTEST"))
                ignoredDevices.insert(devices[i].deviceid);
        }
        if (devices != nullptr)
            XIFreeDeviceInfo(devices);
    }

    void readKeymap()
    {
        modifierOfKeycode.clear();
        int minCode = 0, maxCode = 0;
        XDisplayKeycodes(display, &minCode, &maxCode);
        int width = 0;
        auto* syms = XGetKeyboardMapping(display, (KeyCode)minCode, maxCode - minCode + 1, &width);
        if (syms == nullptr)
            return;

        for (int code = minCode; code <= maxCode; ++code)
        {
            for (int column = 0; column < width; ++column)
            {
                const auto sym = syms[(code - minCode) * width + column];
                int bit = 0;
                if (sym == XK_Shift_L || sym == XK_Shift_R)
                    bit = ModifierBit::shift;
                else if (sym == XK_Control_L || sym == XK_Control_R)
                    bit = ModifierBit::control;
                else if (sym == XK_Alt_L || sym == XK_Alt_R || sym == XK_Meta_L || sym == XK_Meta_R)
                    bit = ModifierBit::alt;
                else if (sym == XK_Super_L || sym == XK_Super_R)
                    bit = ModifierBit::command;

                if (bit != 0)
                {
                    modifierOfKeycode[code] = bit;
                    break;
                }
            }
        }
        XFree(syms);
    }

    int currentModifiers() const
    {
        int bits = 0;
        for (const auto& [device, codes] : heldByDevice)
            for (const auto code : codes)
            {
                const auto it = modifierOfKeycode.find(code);
                if (it != modifierOfKeycode.end())
                    bits |= it->second;
            }
        return bits;
    }
};

std::unique_ptr<X11ModifierWatcher> X11ModifierWatcher::start(const char* displayName,
                                                              bool ignoreXTestDevices)
{
    auto impl = std::make_unique<Impl>();
    impl->ignoreXTest = ignoreXTestDevices;
    impl->display = XOpenDisplay(displayName);
    if (impl->display == nullptr)
        return {};

    int event = 0, error = 0;
    if (!XQueryExtension(impl->display, "XInputExtension", &impl->xiOpcode, &event, &error))
        return {};

    int major = 2, minor = 2;
    if (XIQueryVersion(impl->display, &major, &minor) != Success)
        return {};

    if (pipe(impl->wakePipe) != 0)
        return {};

    const auto root = DefaultRootWindow(impl->display);
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof(bits);
    mask.mask = bits;
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISelectEvents(impl->display, root, &mask, 1);

    unsigned char hierarchyBits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask hierarchyMask;
    hierarchyMask.deviceid = XIAllDevices;
    hierarchyMask.mask_len = sizeof(hierarchyBits);
    hierarchyMask.mask = hierarchyBits;
    XISetMask(hierarchyBits, XI_HierarchyChanged);
    XISelectEvents(impl->display, root, &hierarchyMask, 1);

    // A window of our own that receives the markers of sync().
    impl->syncWindow = XCreateSimpleWindow(impl->display, root, 0, 0, 1, 1, 0, 0, 0);
    impl->syncAtom = XInternAtom(impl->display, "_KORVANA_MODIFIER_SYNC", False);

    impl->readDevices();
    impl->readKeymap();
    XSync(impl->display, False);

    std::unique_ptr<X11ModifierWatcher> watcher(new X11ModifierWatcher(std::move(impl)));
    watcher->thread = std::thread([w = watcher.get()] { w->run(); });
    return watcher;
}

X11ModifierWatcher::X11ModifierWatcher(std::unique_ptr<Impl> i)
    : impl(std::move(i))
{
}

X11ModifierWatcher::~X11ModifierWatcher()
{
    if (thread.joinable())
    {
        const char stop = 1;
        [[maybe_unused]] const auto written = write(impl->wakePipe[1], &stop, 1);
        thread.join();
    }
}

void X11ModifierWatcher::run()
{
    pthread_setname_np(pthread_self(), "Modifier Watch");
    auto& d = *impl;
    pollfd fds[2] = {{ConnectionNumber(d.display), POLLIN, 0}, {d.wakePipe[0], POLLIN, 0}};

    for (;;)
    {
        while (XPending(d.display) > 0)
        {
            XEvent event;
            XNextEvent(d.display, &event);

            if (event.type == MappingNotify)
            {
                XRefreshKeyboardMapping(&event.xmapping);
                d.readKeymap();
            }
            else if (event.type == ClientMessage && event.xclient.message_type == d.syncAtom)
            {
                const std::lock_guard<std::mutex> guard(d.syncMutex);
                d.syncSeen = std::max(d.syncSeen, event.xclient.data.l[0]);
                d.syncDone.notify_all();
            }
            else if (event.type == GenericEvent && event.xcookie.extension == d.xiOpcode &&
                     XGetEventData(d.display, &event.xcookie))
            {
                if (event.xcookie.evtype == XI_HierarchyChanged)
                {
                    d.readDevices();
                }
                else
                {
                    const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
                    if (d.ignoredDevices.count(raw->sourceid) == 0 &&
                        d.modifierOfKeycode.count(raw->detail) != 0)
                    {
                        if (event.xcookie.evtype == XI_RawKeyPress)
                            d.heldByDevice[raw->sourceid].insert(raw->detail);
                        else
                            d.heldByDevice[raw->sourceid].erase(raw->detail);
                        modifiers.store(d.currentModifiers());
                    }
                }
                XFreeEventData(d.display, &event.xcookie);
            }
        }

        if (poll(fds, 2, 1000) < 0)
            continue;
        if ((fds[1].revents & POLLIN) != 0)
            return;
    }
}

bool X11ModifierWatcher::sync(int timeoutMs)
{
    long marker = 0;
    {
        const std::lock_guard<std::mutex> guard(impl->syncMutex);
        marker = ++impl->syncRequested;
    }

    // Sent from a connection of its own: the watcher's display belongs to its thread.
    auto* sender = XOpenDisplay(DisplayString(impl->display));
    if (sender == nullptr)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = impl->syncWindow;
    event.xclient.message_type = impl->syncAtom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = marker;
    XSendEvent(sender, impl->syncWindow, False, NoEventMask, &event);
    XSync(sender, False);
    XCloseDisplay(sender);

    std::unique_lock<std::mutex> lock(impl->syncMutex);
    return impl->syncDone.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [&] { return impl->syncSeen >= marker; });
}

} // namespace korvana
