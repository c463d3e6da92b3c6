/*
 * Stands up a fake desktop portal for tests: writes a .portal description into a temporary folder,
 * starts a python-dbusmock backend from a template with JSON parameters, waits for it on the
 * session bus, then starts the real xdg-desktop-portal pointed at that folder and desktop name.
 * Any failure stores a problem text and leaves running false. Tests then read the backend's call
 * log and trigger shortcuts through a test-only bus method.
 */
#include "FakeDesktopPortal.h"

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <thread>

namespace korvana::test
{
namespace
{
constexpr const char* backendName = "org.freedesktop.impl.portal.desktop.korvanatest";
constexpr const char* portalProgram = "/usr/libexec/xdg-desktop-portal";
constexpr const char* desktopName = "korvanatest";

juce::String python()
{
    // The system's interpreter, where Debian's python3-dbusmock lives.
    return juce::File("/usr/bin/python3").existsAsFile() ? juce::String("/usr/bin/python3")
                                                         : juce::String("python3");
}

juce::File backendTemplate()
{
    // getSiblingFile resolves the template next to KORVANA_SOURCE_DIR, in its parent folder, not
    // inside it.
    return juce::File(KORVANA_SOURCE_DIR)
        .getSiblingFile("tests/support/portal/fake_portal_backend.py");
}

// Opens a connection of its own for each call and asks the bus daemon; any failure reads as no
// owner.
bool hasOwner(const char* name)
{
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        return false;
    sd_bus_error error{}; // SD_BUS_ERROR_NULL, without its C compound literal
    sd_bus_message* reply = nullptr;
    int has = 0;
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "NameHasOwner", &error, &reply, "s", name) >= 0)
        sd_bus_message_read(reply, "b", &has);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(bus);
    return has != 0;
}

// Polls every 20 ms; the condition is checked before the deadline, so one that is already true
// succeeds even with a zero timeout.
bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
} // namespace

// Names the first missing dependency, or returns empty when both are present.
juce::String FakeDesktopPortal::missingPrograms()
{
    if (!juce::File(portalProgram).existsAsFile())
        return "xdg-desktop-portal";
    juce::ChildProcess probe;
    if (!probe.start(juce::StringArray{python(), "-c", "import dbusmock"}) ||
        !probe.waitForProcessToFinish(30000) || probe.getExitCode() != 0)
        return "python3-dbusmock";
    return {};
}

FakeDesktopPortal::FakeDesktopPortal(Options options)
{
    // A unique temporary file name, which is then made a directory.
    folder = juce::File::createTempFile("korvana-portal");
    folder.createDirectory();
    log = folder.getChildFile("calls.log");

    juce::StringArray interfaces;
    if (options.remoteDesktop)
        interfaces.add("org.freedesktop.impl.portal.RemoteDesktop");
    if (options.globalShortcuts)
        interfaces.add("org.freedesktop.impl.portal.GlobalShortcuts");
    const auto portals = folder.getChildFile("portals");
    portals.createDirectory();
    // With both options this writes Interfaces=...RemoteDesktop;...GlobalShortcuts; and with
    // neither it writes Interfaces=; because the last separator is always added.
    portals.getChildFile("korvanatest.portal")
        .replaceWithText(juce::String("[portal]\nDBusName=") + backendName + "\nInterfaces=" +
                         interfaces.joinIntoString(";") + ";\nUseIn=" + desktopName + "\n");

    juce::DynamicObject::Ptr parameters(new juce::DynamicObject());
    parameters->setProperty("log", log.getFullPathName());
    parameters->setProperty("start_response", options.startResponse);
    parameters->setProperty("version", options.version);
    const auto json = juce::JSON::toString(juce::var(parameters.get()), true);

    if (!backend.start(juce::StringArray{python(), "-m", "dbusmock", "--session", "-t",
                                         backendTemplate().getFullPathName(), "-p", json},
                       0))
    {
        problem = "the fake backend did not start";
        return;
    }
    if (!waitFor([] { return hasOwner(backendName); }, 30000))
    {
        problem = "the fake backend did not come onto the bus";
        return;
    }

    // The portal reads where its backends are described and which desktop this is.
    setenv("XDG_DESKTOP_PORTAL_DIR", portals.getFullPathName().toRawUTF8(), 1);
    setenv("XDG_CURRENT_DESKTOP", desktopName, 1);
    // --replace takes the portal's bus name over from any portal already running.
    const bool started = portal.start(juce::StringArray{portalProgram, "--replace"}, 0);
    // The started portal has inherited the folder; only XDG_CURRENT_DESKTOP stays set in this
    // process.
    unsetenv("XDG_DESKTOP_PORTAL_DIR");
    if (!started || !waitFor([] { return hasOwner("org.freedesktop.portal.Desktop"); }, 30000))
    {
        problem = "xdg-desktop-portal did not come onto the bus";
        return;
    }
    running = true;
}

FakeDesktopPortal::~FakeDesktopPortal()
{
    // The portal is killed before the backend it calls.
    if (portal.isRunning())
        portal.kill();
    if (backend.isRunning())
        backend.kill();
    folder.deleteRecursively();
}

KorvanaProcess::Environment FakeDesktopPortal::waylandEnvironment() const
{
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // The desktop name matches the .portal file's UseIn; the bus address is passed on, empty when
    // unset.
    return {{"XDG_SESSION_TYPE", "wayland"},
            {"WAYLAND_DISPLAY", "wayland-korvana-test"},
            {"XDG_CURRENT_DESKTOP", desktopName},
            {"DBUS_SESSION_BUS_ADDRESS", bus != nullptr ? bus : ""}};
}

juce::StringArray FakeDesktopPortal::readLog() const
{
    // Rereads the whole log on each call and drops blank lines.
    auto lines = juce::StringArray::fromLines(log.loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}

bool FakeDesktopPortal::waitForLine(const juce::String& start, int timeoutMs) const
{
    // Matches a prefix of any line, rereading the log on each 20 ms poll.
    return waitFor(
        [&]
        {
            for (const auto& line : readLog())
                if (line.startsWith(start))
                    return true;
            return false;
        },
        timeoutMs);
}

bool FakeDesktopPortal::activateShortcut(const juce::String& id)
{
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        return false;
    sd_bus_error error{}; // SD_BUS_ERROR_NULL, without its C compound literal
    sd_bus_message* reply = nullptr;
    int done = 0;
    // True only when the backend's test-only method answers and its boolean reply is true.
    if (sd_bus_call_method(bus, backendName, "/org/freedesktop/portal/desktop",
                           "org.korvana.test.FakePortal", "ActivateShortcut", &error, &reply, "s",
                           id.toRawUTF8()) >= 0)
        sd_bus_message_read(reply, "b", &done);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(bus);
    return done != 0;
}

} // namespace korvana::test
