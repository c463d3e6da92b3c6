#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace korvana
{

/** Desktop notifications, the Linux form of a program's hints: sent to the
    notification server of the session bus (org.freedesktop.Notifications) with the
    program's name, its icon (by name, and as pixels for servers that cannot find
    the name) and its desktop entry.

    Sending never holds up the message thread: a thread named "Notification Bus"
    talks to the bus while there is something to send and ends when there is not.
    Whether a server took the notification is told back on the message thread, so
    the caller can show its own bubble where no server answers. */
class DesktopNotifications : private juce::Thread
{
public:
    static constexpr const char* serviceName = "org.freedesktop.Notifications";
    static constexpr const char* objectPath = "/org/freedesktop/Notifications";
    static constexpr const char* interfaceName = "org.freedesktop.Notifications";

    /** The name the notifications carry, the icon's name and the desktop entry. */
    static constexpr const char* applicationName = "Korvana";
    static constexpr const char* iconName = "korvana";
    static constexpr const char* desktopEntry = "org.korvana.Korvana";

    /** How long a server has to answer before it counts as absent. */
    static constexpr int answerTimeoutMs = 2000;

    /** Called on the message thread: the server's id for the notification, or 0
        when no server took it. */
    using Delivered = std::function<void(std::uint32_t id)>;

    DesktopNotifications();
    /** Waits for the bus thread to finish what it is sending. */
    ~DesktopNotifications() override;

    /** Sends a notification; returns at once. replacesId: a notification of ours
        that this one replaces (0 for a new one). timeoutMs: how long the server
        shows it. Message thread. */
    void notify(const juce::String& summary, const juce::String& body, int timeoutMs,
                std::uint32_t replacesId, Delivered delivered);

    /** Takes a notification of ours off the screen. Message thread. */
    void close(std::uint32_t id);

private:
    struct Request
    {
        bool closing = false;
        std::string summary, body;
        int timeoutMs = -1;
        std::uint32_t id = 0; // replaced, or closed
        Delivered delivered;
    };

    void enqueue(Request request);
    void run() override;
    std::uint32_t send(const Request& request);

    std::mutex lock;
    std::deque<Request> requests;
    /** The thread has work or is about to take it (guarded by lock). */
    bool sending = false;
    /** False once the owner is gone: answers that arrive later are dropped. */
    std::shared_ptr<std::atomic<bool>> alive;
    /** The icon's pixels, ready for the bus. */
    int iconSize = 0;
    std::vector<std::uint8_t> iconPixels;

    JUCE_DECLARE_NON_COPYABLE(DesktopNotifications)
};

} // namespace korvana
