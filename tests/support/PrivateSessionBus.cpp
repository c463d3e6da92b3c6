/*
 * Starts a dbus-daemon of the test's own on a socket in a fresh temporary folder, points
 * DBUS_SESSION_BUS_ADDRESS at it, and probes with sd-bus until a client can connect. The
 * destructor restores or removes the former address, kills the daemon and deletes the folder.
 */
#include "PrivateSessionBus.h"

#include "actions/platform/Launcher.h"

#include <cstdlib>
#include <systemd/sd-bus.h>
#include <thread>

namespace korvana::test
{

bool PrivateSessionBus::isAvailable()
{
    return Launcher::findOnPath("dbus-daemon").isNotEmpty();
}

PrivateSessionBus::PrivateSessionBus()
{
    // Saved before anything can fail, so the destructor restores it however far the constructor
    // got.
    const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    hadPreviousAddress = previous != nullptr;
    if (hadPreviousAddress)
        previousAddress = previous;

    // createTempFile only names a path; createDirectory below makes it.
    folder = juce::File::createTempFile("korvana-bus");
    if (!isAvailable() || !folder.createDirectory())
        return;

    const auto socket = folder.getChildFile("bus");
    address = "unix:path=" + socket.getFullPathName();
    if (!daemon.start(juce::StringArray{Launcher::findOnPath("dbus-daemon"), "--session",
                                        "--nofork", "--nopidfile", "--address=" + address},
                      0))
        return;

    setenv("DBUS_SESSION_BUS_ADDRESS", address.toRawUTF8(), 1);

    // Ready once a client gets through: the socket appears before the daemon answers.
    for (int i = 0; i < 500 && !running; ++i)
    {
        // Up to 500 tries 10 ms apart, about 5 seconds; running stays false when none succeeds.
        sd_bus* probe = nullptr;
        const char* name = nullptr;
        running = socket.exists() && sd_bus_open_user(&probe) >= 0 &&
                  sd_bus_get_unique_name(probe, &name) >= 0;
        // Called on every try, whether or not the probe connected.
        sd_bus_flush_close_unref(probe);
        if (!running)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (hadPreviousAddress)
        setenv("DBUS_SESSION_BUS_ADDRESS", previousAddress.toRawUTF8(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");

    if (daemon.isRunning())
        daemon.kill();
    folder.deleteRecursively();
}

} // namespace korvana::test
