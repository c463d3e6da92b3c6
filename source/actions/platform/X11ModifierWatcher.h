#pragma once

#include <atomic>
#include <memory>
#include <thread>

namespace korvana
{

/** Follows the modifier keys that the user holds on real keyboards. A thread named
    "X11 Modifier Watch" reads XInput2 raw key events on a display connection of its
    own and ignores the devices whose events are ours (the XTest slave keyboards), so
    the keys this program synthesises never count as physical. The state is one
    atomic word of juce::ModifierKeys bits (shift 1, control 2, alt 4, command 8). */
class X11ModifierWatcher
{
public:
    /** ignoreXTestDevices false counts every device (tests drive it with XTest). */
    static std::unique_ptr<X11ModifierWatcher> start(const char* displayName,
                                                     bool ignoreXTestDevices = true);
    ~X11ModifierWatcher();

    int getModifiers() const noexcept { return modifiers.load(); }

    /** Blocks until the watcher has handled every event the server sent before this
        call (tests), at most timeoutMs. */
    bool sync(int timeoutMs = 2000);

private:
    struct Impl;
    explicit X11ModifierWatcher(std::unique_ptr<Impl> impl);
    void run();

    std::unique_ptr<Impl> impl;
    std::atomic<int> modifiers{0};
    std::thread thread;
};

} // namespace korvana
