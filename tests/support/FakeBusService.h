#pragma once

#include <systemd/sd-bus.h>

#include <atomic>
#include <functional>
#include <thread>

namespace korvana::test
{

/** A test's own service on the session bus of the moment: owns the interface's name,
    serves one object's vtable and answers its calls on a thread of its own, from
    start() until destruction. A fake declares it as its last member, so that it stops
    serving before the fake's other members go. */
class FakeBusService
{
public:
    FakeBusService() = default;
    ~FakeBusService();

    /** Serves the vtable at path under the interface, whose name it owns; eachTurn,
        if any, runs on the serving thread before each pass over what came. False when
        there is no session bus or the name is taken. */
    bool start(const char* path, const char* interface, const sd_bus_vtable* vtable, void* userData,
               std::function<void(sd_bus&)> eachTurn = {});

    bool isRunning() const { return running; }

private:
    sd_bus* bus = nullptr;
    sd_bus_slot* slot = nullptr;
    std::atomic<bool> stop{false};
    bool running = false;
    std::function<void(sd_bus&)> eachTurn;
    std::thread thread;

    FakeBusService(const FakeBusService&) = delete;
    FakeBusService& operator=(const FakeBusService&) = delete;
};

} // namespace korvana::test
