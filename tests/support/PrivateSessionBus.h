#pragma once

#include <juce_core/juce_core.h>

namespace korvana::test
{

/** A session bus of the test's own: a dbus-daemon on a socket in a temporary
    folder, made the session bus (DBUS_SESSION_BUS_ADDRESS) while it lives; the
    former address comes back afterwards. */
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    /** Whether the daemon is up and listening. */
    bool isRunning() const { return running; }
    juce::String getAddress() const { return address; }

    /** Whether dbus-daemon is installed. */
    static bool isAvailable();

private:
    juce::File folder;
    juce::ChildProcess daemon;
    juce::String address;
    juce::String previousAddress;
    bool hadPreviousAddress = false;
    bool running = false;
};

} // namespace korvana::test
