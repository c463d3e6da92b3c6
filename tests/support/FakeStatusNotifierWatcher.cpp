/*
 * Plays a panel's StatusNotifierWatcher on the session bus, with handlers that reach the watcher
 * through the userData pointer. Item registrations arrive on the service's thread while tests read
 * copies, so they are appended under the mutex, and the host flag is atomic for the same reason.
 * registerHost only raises flags, and the callback given to service.start emits the host signal
 * with the service's own bus.
 */
#include "FakeStatusNotifierWatcher.h"

#include <chrono>

namespace korvana::test
{

const sd_bus_vtable FakeStatusNotifierWatcher::vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", &FakeStatusNotifierWatcher::onRegisterItem,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("RegisterStatusNotifierHost", "s", "", &FakeStatusNotifierWatcher::onRegisterHost,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("RegisteredStatusNotifierItems", "as", &FakeStatusNotifierWatcher::getProperty,
                    0, 0),
    SD_BUS_PROPERTY("IsStatusNotifierHostRegistered", "b", &FakeStatusNotifierWatcher::getProperty,
                    0, 0),
    SD_BUS_PROPERTY("ProtocolVersion", "i", &FakeStatusNotifierWatcher::getProperty, 0, 0),
    SD_BUS_SIGNAL("StatusNotifierItemRegistered", "s", 0),
    SD_BUS_SIGNAL("StatusNotifierItemUnregistered", "s", 0),
    SD_BUS_SIGNAL("StatusNotifierHostRegistered", "", 0),
    SD_BUS_VTABLE_END};

FakeStatusNotifierWatcher::FakeStatusNotifierWatcher(bool withHost)
    : hostRegistered(withHost)
{
    service.start("/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher", vtable, this,
                  [this](sd_bus& bus)
                  {
                      // exchange(false) reads and clears the flag in one step. Each request is
                      // therefore emitted once, and requests made between two runs of the callback
                      // give a single signal.
                      if (hostSignalWanted.exchange(false))
                          sd_bus_emit_signal(&bus, "/StatusNotifierWatcher",
                                             "org.kde.StatusNotifierWatcher",
                                             "StatusNotifierHostRegistered", "");
                  });
}

void FakeStatusNotifierWatcher::registerHost()
{
    // The property flag is set before the signal is requested, so a client reacting to the signal
    // reads it as true.
    hostRegistered = true;
    hostSignalWanted = true;
}

std::vector<std::string> FakeStatusNotifierWatcher::getRegisteredItems() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return items;
}

bool FakeStatusNotifierWatcher::waitForRegistrations(size_t count, int timeoutMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (getRegisteredItems().size() < count)
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Stores the argument as sent and broadcasts it in StatusNotifierItemRegistered before replying. A
// name registered twice is stored twice.
int FakeStatusNotifierWatcher::onRegisterItem(sd_bus_message* call, void* userData, sd_bus_error*)
{
    auto& self = *static_cast<FakeStatusNotifierWatcher*>(userData);
    const char* item = nullptr;
    if (sd_bus_message_read(call, "s", &item) < 0)
        return -22;
    {
        const std::lock_guard<std::mutex> guard(self.lock);
        self.items.emplace_back(item);
    }
    sd_bus_emit_signal(sd_bus_message_get_bus(call), "/StatusNotifierWatcher",
                       "org.kde.StatusNotifierWatcher", "StatusNotifierItemRegistered", "s", item);
    return sd_bus_reply_method_return(call, "");
}

// Accepts any host name without touching the host flag; only the constructor and registerHost set
// that flag.
int FakeStatusNotifierWatcher::onRegisterHost(sd_bus_message* call, void*, sd_bus_error*)
{
    return sd_bus_reply_method_return(call, "");
}

// One getter serves all three properties, chosen by name, and anything unmatched gets the item
// list built under the lock. After the first failed append the rest are skipped, and that error is
// returned instead of closing the array.
int FakeStatusNotifierWatcher::getProperty(sd_bus*, const char*, const char*, const char* property,
                                           sd_bus_message* reply, void* userData, sd_bus_error*)
{
    auto& self = *static_cast<FakeStatusNotifierWatcher*>(userData);
    const std::string name(property);
    if (name == "IsStatusNotifierHostRegistered")
        return sd_bus_message_append(reply, "b", self.hostRegistered.load() ? 1 : 0);
    if (name == "ProtocolVersion")
        return sd_bus_message_append(reply, "i", 0);

    const std::lock_guard<std::mutex> guard(self.lock);
    int r = sd_bus_message_open_container(reply, 'a', "s");
    for (const auto& item : self.items)
        if (r >= 0)
            r = sd_bus_message_append(reply, "s", item.c_str());
    return r < 0 ? r : sd_bus_message_close_container(reply);
}

} // namespace korvana::test
