/*
 * Runs a separate dbus-daemon session bus on a socket in a temporary folder and points
 * DBUS_SESSION_BUS_ADDRESS at it while the object lives. The destructor restores or removes the
 * earlier address, stops the daemon and deletes the folder.
 */
#include "PrivateSessionBus.h"

#include "actions/platform/Launcher.h"

#include <cstdlib>
#include <thread>

namespace korvana::test
{

bool PrivateSessionBus::isAvailable()
{
    return Launcher::findOnPath("dbus-daemon").isNotEmpty();
}

PrivateSessionBus::PrivateSessionBus()
{
    const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    hadPreviousAddress = previous != nullptr;
    if (hadPreviousAddress)
        previousAddress = previous;

    folder = juce::File::createTempFile("korvana-bus");
    // If dbus-daemon is not on the path or the folder cannot be made, no daemon starts and the
    // environment is left as it was.
    if (!isAvailable() || !folder.createDirectory())
        return;

    const auto socket = folder.getChildFile("bus");
    address = "unix:path=" + socket.getFullPathName();
    if (!daemon.start(juce::StringArray{Launcher::findOnPath("dbus-daemon"), "--session",
                                        "--nofork", "--nopidfile", "--address=" + address},
                      0))
        return;

    // The socket is polled up to 200 times at 10 ms intervals, so for two seconds at most.
    for (int i = 0; i < 200 && !socket.exists(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    running = socket.exists();
    setenv("DBUS_SESSION_BUS_ADDRESS", address.toRawUTF8(), 1);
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
