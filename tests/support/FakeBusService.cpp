/*
 * Serves a vtable on the user bus: start() opens the bus, registers the object, claims the
 * interface name and spawns a thread that runs eachTurn, drains every pending message, then waits
 * 20 ms; the destructor joins that thread before releasing slot and bus.
 */
#include "FakeBusService.h"

namespace korvana::test
{

bool FakeBusService::start(const char* path, const char* interface, const sd_bus_vtable* vtable,
                           void* userData, std::function<void(sd_bus&)> turn)
{
    // Already running returns true without reopening.
    if (running || sd_bus_open_user(&bus) < 0)
        return running;
    if (sd_bus_add_object_vtable(bus, &slot, path, interface, vtable, userData) < 0 ||
        sd_bus_request_name(bus, interface, 0) < 0)
        return false;
    eachTurn = std::move(turn);
    running = true;
    thread = std::thread(
        [this]
        {
            while (!stop)
            {
                if (eachTurn)
                    eachTurn(*bus);
                while (sd_bus_process(bus, nullptr) > 0)
                {
                }
                sd_bus_wait(bus, 20 * 1000); // short, so that stop is seen
            }
        });
    return true;
}

FakeBusService::~FakeBusService()
{
    stop = true;
    if (thread.joinable())
        thread.join();
    sd_bus_slot_unref(slot);
    if (bus != nullptr)
        sd_bus_flush_close_unref(bus);
}

} // namespace korvana::test
