#pragma once

#include "document/ApplicationProfiles.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace korvana
{

/** Follows which program has the keyboard focus on the X display: the window the
    window manager names in the root window's _NET_ACTIVE_WINDOW, its WM_CLASS and,
    through _NET_WM_PID, its executable. This also covers XWayland windows on a
    Wayland desktop; native Wayland windows are not seen (while one has the focus
    the active window is none). Windows of this program itself are passed over, so
    that editing a profile in Korvana's window never switches it away.

    A thread named "Focus Watcher" with a connection of its own waits for the
    property to change; each change that settles (no further change within
    settleMs) reaches the callback on the message thread, with an empty Program for
    no window. */
class ActiveWindowWatcher : private juce::Thread
{
public:
    using Callback = std::function<void(const ApplicationProfiles::Program&)>;

    explicit ActiveWindowWatcher(Callback callback);
    ~ActiveWindowWatcher() override;

    /** Whether the watcher has a connection to the X display. */
    bool isWatching() const noexcept { return connected; }

    /** What this session lets the watcher see: true on an X11 session; false on a
        Wayland session, where only X11 (XWayland) programs are seen. */
    static bool seesEveryWindow();

    /** The names of a program's executable file, from its process id (empty when
        it cannot be read, such as another user's program). */
    static juce::String executableOf(int pid);

    static constexpr int settleMs = 150;

private:
    void run() override;

    Callback callback;
    /** Written to once at destruction, so that the thread sleeps on the X
        connection and this pipe alone. */
    int wakePipe[2] = {-1, -1};
    std::atomic<bool> connected{false};
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
};

} // namespace korvana
