// JUCE's X11 declarations are only there when asked for before its first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "actions/platform/WindowManagerEchoes.h"

#include "actions/platform/JuceEventConversion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <mutex>

// Last: Xlib's extension interface, which declares the event-conversion hook.
#include <X11/Xlibint.h>

namespace korvana
{

namespace
{
struct Notice
{
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Notice& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

struct Echoes
{
    std::mutex lock;
    /** The last synthetic notice per window. Windows that are gone leave an entry
        of a few bytes; the count of windows a program makes is small. */
    std::map<unsigned long, Notice> lastNotice;
    JuceEventConversion::Converter convert = nullptr;
};

Echoes& echoes()
{
    static Echoes state;
    return state;
}

Bool convertConfigureNotify(Display* display, XEvent* event, xEvent* wire)
{
    auto& state = echoes();
    if (state.convert == nullptr || !state.convert(display, event, wire))
        return False;
    const auto& notice = event->xconfigure;
    if (notice.send_event)
        return WindowManagerEchoes::repeatsLastNotice(notice.window, notice.x, notice.y,
                                                      notice.width, notice.height)
                   ? False
                   : True;
    WindowManagerEchoes::realSize(notice.window, notice.width, notice.height);
    return True;
}
} // namespace

void WindowManagerEchoes::install()
{
    auto& state = echoes();
    if (state.convert == nullptr)
        state.convert = JuceEventConversion::hook(ConfigureNotify, convertConfigureNotify);
}

bool WindowManagerEchoes::repeatsLastNotice(unsigned long window, int x, int y, int width,
                                            int height)
{
    auto& state = echoes();
    const std::lock_guard<std::mutex> guard(state.lock);
    const Notice notice{x, y, width, height};
    auto [it, added] = state.lastNotice.try_emplace(window, notice);
    if (added)
        return false;
    const bool repeated = it->second == notice;
    it->second = notice;
    return repeated;
}

void WindowManagerEchoes::realSize(unsigned long window, int width, int height)
{
    auto& state = echoes();
    const std::lock_guard<std::mutex> guard(state.lock);
    if (auto it = state.lastNotice.find(window);
        it != state.lastNotice.end() && (it->second.width != width || it->second.height != height))
        state.lastNotice.erase(it);
}

} // namespace korvana
