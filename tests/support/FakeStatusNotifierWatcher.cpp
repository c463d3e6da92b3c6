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
    if (sd_bus_open_user(&bus) < 0)
        return;
    if (sd_bus_add_object_vtable(bus, &slot, "/StatusNotifierWatcher",
                                 "org.kde.StatusNotifierWatcher", vtable, this) < 0 ||
        sd_bus_request_name(bus, "org.kde.StatusNotifierWatcher", 0) < 0)
        return;
    running = true;
    thread = std::thread([this] { serve(); });
}

FakeStatusNotifierWatcher::~FakeStatusNotifierWatcher()
{
    stop = true;
    if (thread.joinable())
        thread.join();
    sd_bus_slot_unref(slot);
    if (bus != nullptr)
        sd_bus_flush_close_unref(bus);
}

void FakeStatusNotifierWatcher::serve()
{
    while (!stop)
    {
        if (hostSignalWanted.exchange(false))
            sd_bus_emit_signal(bus, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                               "StatusNotifierHostRegistered", "");
        while (sd_bus_process(bus, nullptr) > 0)
        {
        }
        sd_bus_wait(bus, 20 * 1000); // short, so that stop and the host signal are seen
    }
}

void FakeStatusNotifierWatcher::registerHost()
{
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

int FakeStatusNotifierWatcher::onRegisterItem(sd_bus_message* call, void* userData, sd_bus_error*)
{
    auto& self = *static_cast<FakeStatusNotifierWatcher*>(userData);
    const char* service = nullptr;
    if (sd_bus_message_read(call, "s", &service) < 0)
        return -22;
    {
        const std::lock_guard<std::mutex> guard(self.lock);
        self.items.emplace_back(service);
    }
    sd_bus_emit_signal(self.bus, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                       "StatusNotifierItemRegistered", "s", service);
    return sd_bus_reply_method_return(call, "");
}

int FakeStatusNotifierWatcher::onRegisterHost(sd_bus_message* call, void*, sd_bus_error*)
{
    return sd_bus_reply_method_return(call, "");
}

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
