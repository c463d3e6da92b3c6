/*
 * Stands in for a desktop notification daemon on the session bus. The vtable routes the four
 * org.freedesktop.Notifications methods to static handlers, which find the server through the
 * userData pointer given to service.start. Notify unpacks its arguments into a Notification
 * record, and CloseNotification records the id. Both append under the mutex, because they run on
 * the service's thread while a test reads copies through the getters.
 */
#include "FakeNotificationServer.h"

#include <chrono>

namespace korvana::test
{

// Signatures follow the notification specification. sd-bus matches an incoming call against them,
// so each handler reads its arguments in exactly this order.
const sd_bus_vtable FakeNotificationServer::vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", &FakeNotificationServer::onNotify,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("CloseNotification", "u", "", &FakeNotificationServer::onClose,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCapabilities", "", "as", &FakeNotificationServer::onCapabilities,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetServerInformation", "", "ssss", &FakeNotificationServer::onServerInformation,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

FakeNotificationServer::FakeNotificationServer()
{
    service.start("/org/freedesktop/Notifications", "org.freedesktop.Notifications", vtable, this);
}

std::vector<FakeNotificationServer::Notification> FakeNotificationServer::getNotifications() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return notifications;
}

std::vector<std::uint32_t> FakeNotificationServer::getClosed() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return closed;
}

// Polls every 5 ms, copying the list under the lock each time. The deadline is checked only while
// the count is short, so a count already reached returns true even with a zero timeout.
bool FakeNotificationServer::waitForNotifications(std::size_t count, int timeoutMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (getNotifications().size() < count)
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Reads the five leading fields, skips the actions array, then walks the hints dictionary entry by
// entry. It keeps every hint name but decodes only desktop-entry and image-data. Any failed read
// returns a negative errno, which sd-bus turns into an error reply.
int FakeNotificationServer::onNotify(sd_bus_message* call, void* userData, sd_bus_error*)
{
    auto& self = *static_cast<FakeNotificationServer*>(userData);
    Notification n;
    const char *appName = nullptr, *appIcon = nullptr, *summary = nullptr, *body = nullptr;
    if (sd_bus_message_read(call, "susss", &appName, &n.replacesId, &appIcon, &summary, &body) < 0)
        return -22;
    n.appName = appName;
    n.appIcon = appIcon;
    n.summary = summary;
    n.body = body;
    if (sd_bus_message_skip(call, "as") < 0 ||
        sd_bus_message_enter_container(call, 'a', "{sv}") < 0)
        return -22;
    while (sd_bus_message_enter_container(call, 'e', "sv") > 0)
    {
        const char* name = nullptr;
        if (sd_bus_message_read(call, "s", &name) < 0)
            return -22;
        n.hintNames.emplace_back(name);
        const std::string key(name);
        if (key == "desktop-entry")
        {
            const char* entry = nullptr;
            if (sd_bus_message_read(call, "v", "s", &entry) < 0)
                return -22;
            n.desktopEntry = entry;
        }
        else if (key == "image-data" &&
                 sd_bus_message_enter_container(call, 'v', "(iiibiiay)") > 0 &&
                 sd_bus_message_enter_container(call, 'r', "iiibiiay") > 0)
        {
            // image-data is a variant around a struct, and both containers were entered in the
            // condition above, so both are left after reading. Only the width, height and byte
            // count of the pixels are kept.
            int rowstride = 0, alpha = 0, bits = 0, channels = 0;
            const void* data = nullptr;
            std::size_t size = 0;
            if (sd_bus_message_read(call, "iiibii", &n.imageWidth, &n.imageHeight, &rowstride,
                                    &alpha, &bits, &channels) < 0 ||
                sd_bus_message_read_array(call, 'y', &data, &size) < 0)
                return -22;
            n.imageBytes = size;
            sd_bus_message_exit_container(call);
            sd_bus_message_exit_container(call);
        }
        else
        {
            // An undecoded hint still has its variant value pending, and it must be skipped before
            // the entry can be left.
            sd_bus_message_skip(call, "v");
        }
        sd_bus_message_exit_container(call);
    }
    // Leaves the hints array; the expiry timeout follows it in the message.
    sd_bus_message_exit_container(call);
    if (sd_bus_message_read(call, "i", &n.timeoutMs) < 0)
        return -22;

    std::uint32_t id = 0;
    {
        const std::lock_guard<std::mutex> guard(self.lock);
        // A replacing Notify answers with the id it replaces. Otherwise the id is the record count
        // after this push: with two records kept, a new notification gets 3. Every call appends a
        // record, replacements included.
        id = n.replacesId != 0 ? n.replacesId : std::uint32_t(self.notifications.size() + 1);
        n.id = id;
        self.notifications.push_back(n);
    }
    return sd_bus_reply_method_return(call, "u", id);
}

int FakeNotificationServer::onClose(sd_bus_message* call, void* userData, sd_bus_error*)
{
    auto& self = *static_cast<FakeNotificationServer*>(userData);
    std::uint32_t id = 0;
    if (sd_bus_message_read(call, "u", &id) < 0)
        return -22;
    {
        const std::lock_guard<std::mutex> guard(self.lock);
        self.closed.push_back(id);
    }
    return sd_bus_reply_method_return(call, "");
}

int FakeNotificationServer::onCapabilities(sd_bus_message* call, void*, sd_bus_error*)
{
    return sd_bus_reply_method_return(call, "as", 1, "body");
}

int FakeNotificationServer::onServerInformation(sd_bus_message* call, void*, sd_bus_error*)
{
    return sd_bus_reply_method_return(call, "ssss", "fake", "korvana tests", "1", "1.2");
}

} // namespace korvana::test
