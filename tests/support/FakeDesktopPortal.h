#pragma once

// The real xdg-desktop-portal on the test's private session bus, in front of a
// desktop backend of our own (tests/support/portal/fake_portal_backend.py, a python-dbusmock
// template): the program's portal calls go through the real portal, and the backend
// writes what the desktop was asked into a log.

#include "KorvanaProcess.h"

#include <juce_core/juce_core.h>

namespace korvana::test
{

class FakeDesktopPortal
{
public:
    struct Options
    {
        /** The answer to RemoteDesktop.Start: 0 allowed, 1 the user refused. */
        int startResponse = 0;
        /** The RemoteDesktop interface version (2: restore tokens). */
        int version = 1;
        bool remoteDesktop = true;
        bool globalShortcuts = true;
    };

    /** Why the fake cannot run here (a missing program), or empty. */
    static juce::String missingPrograms();

    /** Starts the backend and the portal on the session bus that is current
        (a PrivateSessionBus). */
    explicit FakeDesktopPortal(Options options);
    ~FakeDesktopPortal();

    bool isRunning() const noexcept { return running; }
    juce::String getProblem() const { return problem; }

    /** The variables that make a program believe it runs on this Wayland desktop. */
    KorvanaProcess::Environment waylandEnvironment() const;

    /** What the desktop was asked so far, one call a line ("key 30 1", ...). */
    juce::StringArray readLog() const;
    /** Waits until a logged line starts with the text. */
    bool waitForLine(const juce::String& start, int timeoutMs = 15000) const;

    /** The desktop reports a press of the bound shortcut. False when no shortcuts
        were bound. */
    bool activateShortcut(const juce::String& id);

private:
    juce::File folder, log;
    juce::ChildProcess backend, portal;
    bool running = false;
    juce::String problem;
};

} // namespace korvana::test
