#pragma once

#include "FakeBusService.h"

#include <systemd/sd-bus.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvana::test
{

/** A StatusNotifierWatcher as a desktop panel runs one, on the session bus of the
    moment: owns org.kde.StatusNotifierWatcher, takes item registrations and says
    whether a host (a panel that draws items) is registered. Serves the bus on a
    thread of its own from construction to destruction. */
class FakeStatusNotifierWatcher
{
public:
    explicit FakeStatusNotifierWatcher(bool hostRegistered = true);

    /** Whether it owns the watcher name. */
    bool isRunning() const { return service.isRunning(); }

    /** The services registered so far, in order. */
    std::vector<std::string> getRegisteredItems() const;

    /** Waits until at least count registrations came; false on timeout. */
    bool waitForRegistrations(size_t count, int timeoutMs = 5000) const;

    /** Registers a host now (emits StatusNotifierHostRegistered). */
    void registerHost();

private:
    static int onRegisterItem(sd_bus_message* call, void* userData, sd_bus_error* error);
    static int onRegisterHost(sd_bus_message* call, void* userData, sd_bus_error* error);
    static int getProperty(sd_bus* bus, const char* path, const char* interface,
                           const char* property, sd_bus_message* reply, void* userData,
                           sd_bus_error* error);
    static const sd_bus_vtable vtable[];

    std::atomic<bool> hostRegistered;
    std::atomic<bool> hostSignalWanted{false};
    mutable std::mutex lock;
    std::vector<std::string> items;
    FakeBusService service; // last: stops serving before the rest goes
};

} // namespace korvana::test
