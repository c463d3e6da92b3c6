#pragma once

#include "FakeBusService.h"

#include <systemd/sd-bus.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvana::test
{

/** A desktop notification server as a desktop runs one, on the session bus of the
    moment: owns org.freedesktop.Notifications, keeps what each Notify carried and
    answers with a new id; CloseNotification calls are kept too. Serves the bus on a
    thread of its own from construction to destruction. */
class FakeNotificationServer
{
public:
    struct Notification
    {
        std::string appName;
        std::uint32_t replacesId = 0;
        std::string appIcon, summary, body;
        std::vector<std::string> hintNames;
        std::string desktopEntry;
        int imageWidth = 0, imageHeight = 0; // from the "image-data" hint
        std::size_t imageBytes = 0;
        int timeoutMs = 0;
        std::uint32_t id = 0; // the id answered
    };

    FakeNotificationServer();

    bool isRunning() const { return service.isRunning(); }
    std::vector<Notification> getNotifications() const;
    std::vector<std::uint32_t> getClosed() const;

    /** Waits until at least count notifications came; false on timeout. */
    bool waitForNotifications(std::size_t count, int timeoutMs = 10000) const;

private:
    static int onNotify(sd_bus_message* call, void* userData, sd_bus_error* error);
    static int onClose(sd_bus_message* call, void* userData, sd_bus_error* error);
    static int onCapabilities(sd_bus_message* call, void* userData, sd_bus_error* error);
    static int onServerInformation(sd_bus_message* call, void* userData, sd_bus_error* error);
    static const sd_bus_vtable vtable[];

    mutable std::mutex lock;
    std::vector<Notification> notifications;
    std::vector<std::uint32_t> closed;
    FakeBusService service; // last: stops serving before the rest goes
};

} // namespace korvana::test
