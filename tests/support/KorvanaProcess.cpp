/*
 * Runs the program under test as a child process with its own home, config and runtime folders,
 * and drives its X windows through xdotool and xwininfo. TestHome makes the temporary folders and
 * reads or writes the settings file in them. KorvanaProcess spawns the program with an environment
 * built from that home and captures its stderr in a file. It then finds the program's windows,
 * sends keys and reaps the process, caching the exit status once waitpid has collected it.
 */
#include "KorvanaProcess.h"

#include <algorithm>

#include <csignal>
#include <fcntl.h>
#include <regex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace korvana::test
{

TestHome::TestHome()
    : root(juce::File::createTempFile("korvana-home"))
{
    root.createDirectory();
    config = root.getChildFile(".config");
    config.createDirectory();
    runtime = root.getChildFile("run");
    // The runtime folder is made owner-only, as XDG_RUNTIME_DIR requires.
    mkdir(runtime.getFullPathName().toRawUTF8(), 0700);
}

TestHome::~TestHome()
{
    root.deleteRecursively();
}

void TestHome::writeSettings(const juce::StringPairArray& values) const
{
    // Writes the XML layout juce::PropertiesFile uses: a PROPERTIES root holding one VALUE element
    // per key, with name and val attributes.
    juce::XmlElement xml("PROPERTIES");
    for (const auto& key : values.getAllKeys())
    {
        auto* value = xml.createNewChildElement("VALUE");
        value->setAttribute("name", key);
        value->setAttribute("val", values[key]);
    }
    settingsFile().getParentDirectory().createDirectory();
    xml.writeTo(settingsFile());
}

juce::StringPairArray TestHome::readSettings() const
{
    juce::StringPairArray values;
    // A missing or unparsable file gives an empty set.
    if (auto xml = juce::XmlDocument::parse(settingsFile()))
        for (auto* value : xml->getChildWithTagNameIterator("VALUE"))
            values.set(value->getStringAttribute("name"), value->getStringAttribute("val"));
    return values;
}

juce::File KorvanaProcess::executable()
{
    return juce::File(KORVANA_APP_PATH);
}

KorvanaProcess::KorvanaProcess(const TestHome& home, const juce::StringArray& arguments,
                               const Environment& extra)
    : errorFile(home.root.getNonexistentChildFile("stderr", ".txt"))
{
    // An X11 session unless the test says otherwise, whatever session runs the tests:
    // on Wayland the program would look for the desktop's portal.
    Environment variables = {{"HOME", home.root.getFullPathName().toStdString()},
                             {"XDG_CONFIG_HOME", home.config.getFullPathName().toStdString()},
                             {"XDG_RUNTIME_DIR", home.runtime.getFullPathName().toStdString()},
                             {"XDG_SESSION_TYPE", "x11"},
                             {"WAYLAND_DISPLAY", ""}};
    // Values from extra replace defaults of the same key, so XDG_SESSION_TYPE=wayland overrides
    // x11. New keys are appended.
    for (const auto& [key, value] : extra)
    {
        const auto same = std::find_if(variables.begin(), variables.end(),
                                       [&](const auto& v) { return v.first == key; });
        if (same != variables.end())
            same->second = value;
        else
            variables.emplace_back(key, value);
    }

    std::vector<std::string> environment;
    // Every inherited variable named in the list is dropped, whatever its value, and only
    // non-empty values are added back. An empty value therefore removes the variable:
    // WAYLAND_DISPLAY "" leaves the child with none.
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text(*entry);
        const auto name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& [key, value] : variables)
            replaced = replaced || key == name;
        if (!replaced)
            environment.push_back(text);
    }
    for (const auto& [key, value] : variables)
        if (!value.empty())
            environment.push_back(key + "=" + value);

    std::vector<std::string> argv{executable().getFullPathName().toStdString()};
    for (const auto& argument : arguments)
        argv.push_back(argument.toStdString());

    // The pointer arrays point into argv and environment, so those vectors must stay alive until
    // the spawn returns.
    std::vector<char*> argvPointers, envPointers;
    for (auto& a : argv)
        argvPointers.push_back(a.data());
    argvPointers.push_back(nullptr);
    for (auto& e : environment)
        envPointers.push_back(e.data());
    envPointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stderr goes to a fresh file read by getErrorOutput, and stdin reads /dev/null; stdout is
    // inherited.
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.getFullPathName().toRawUTF8(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // A failed spawn leaves pid at -1, so isRunning is false and waitForExit returns the stored
    // status.
    if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argvPointers.data(),
                    envPointers.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

KorvanaProcess::~KorvanaProcess()
{
    if (!isRunning())
        return;
    terminate();
    // SIGTERM first gives the program up to 5 s to shut down. After that comes SIGKILL and a
    // second wait, so the child is reaped.
    if (waitForExit(5000) == -1)
    {
        kill(pid, SIGKILL);
        waitForExit(5000);
    }
}

bool KorvanaProcess::isRunning()
{
    // A zero-timeout wait reaps a child that has already exited, recording its status.
    return pid > 0 && waitForExit(0) == -1;
}

// Polls waitpid every 20 ms. It returns the exit code, or -2 when the child ended without a normal
// exit, such as by a signal. It returns -1 when the child still runs at the deadline or waitpid
// fails. Once the child is reaped, pid becomes -1 and later calls return the stored status.
int KorvanaProcess::waitForExit(int timeoutMs)
{
    if (pid <= 0)
        return exitStatus;
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(timeoutMs);
    for (;;)
    {
        int status = 0;
        const auto result = waitpid(pid, &status, WNOHANG);
        if (result == pid)
        {
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            pid = -1;
            return exitStatus;
        }
        if (result < 0 || juce::Time::getMillisecondCounter() >= end)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void KorvanaProcess::terminate()
{
    if (pid > 0)
        kill(pid, SIGTERM);
}

juce::String KorvanaProcess::getErrorOutput() const
{
    return errorFile.loadFileAsString();
}

unsigned long KorvanaProcess::waitForWindow(const juce::String& namePattern, int timeoutMs)
{
    unsigned long found = 0;
    waitUntil(
        [&]
        {
            // The process is gone, so the wait stops with found still 0.
            if (pid <= 0)
                return true;
            // xdotool's own name match is loose (it also takes windows without a
            // name); the names are checked here.
            const std::regex pattern(namePattern.toStdString());
            const auto ids = juce::StringArray::fromLines(xdotool(
                {"search", "--onlyvisible", "--pid", juce::String(pid), "--name", namePattern}));
            for (const auto& id : ids)
            {
                const auto candidate = (unsigned long)id.trim().getLargeIntValue();
                if (candidate != 0 && isOwnWindow(candidate) &&
                    std::regex_search(windowName(candidate).toStdString(), pattern))
                {
                    found = candidate;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool KorvanaProcess::isOwnWindow(unsigned long window) const
{
    // The help browser's web view runs in a child process with windows of its own.
    return xdotool({"getwindowpid", juce::String((juce::int64)window)}).getIntValue() == pid;
}

juce::StringArray KorvanaProcess::visibleWindowNames()
{
    juce::StringArray names;
    if (pid <= 0)
        return names;
    for (const auto& id : juce::StringArray::fromLines(
             xdotool({"search", "--onlyvisible", "--pid", juce::String(pid), "--name", "."})))
        if (const auto window = (unsigned long)id.trim().getLargeIntValue();
            window != 0 && isOwnWindow(window))
        {
            const auto name = windowName(window);
            if (name.isNotEmpty()) // the hint bubbles have none
                names.add(name);
        }
    return names;
}

// Presses the keys again after each wait of up to 4 s, until the program exits or the time is up.
// With 10000 ms it presses at about 0, 4 and 8 s, and the last wait takes the 2 s left. Returns
// the exit status, or -1 on timeout.
int KorvanaProcess::quitWithKeys(unsigned long window, const juce::String& keys, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(timeoutMs);
    for (;;)
    {
        pressKeys(window, keys);
        // Past the deadline the unsigned difference wraps and becomes negative as an int. jlimit
        // clamps it to 0, giving one last immediate check.
        const auto left = int(end - juce::Time::getMillisecondCounter());
        const auto status = waitForExit(juce::jlimit(0, 4000, left));
        if (status != -1 || juce::Time::getMillisecondCounter() >= end)
            return status;
    }
}

// Works like quitWithKeys, but each press is followed by a window search of up to 2.5 s. Returns
// the first matching window, or 0 at the deadline.
unsigned long KorvanaProcess::pressKeysForWindow(unsigned long window, const juce::String& keys,
                                                 const juce::String& namePattern, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(timeoutMs);
    for (;;)
    {
        pressKeys(window, keys);
        const auto left = int(end - juce::Time::getMillisecondCounter());
        if (const auto found = waitForWindow(namePattern, juce::jlimit(0, 2500, left)))
            return found;
        if (juce::Time::getMillisecondCounter() >= end)
            return 0;
    }
}

juce::String xdotool(const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    juce::StringArray command("xdotool");
    command.addArray(arguments);
    // A command that cannot start gives an empty result, which callers read as nothing found.
    if (!process.start(command, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(5000);
    return output.trim();
}

void pressKeys(unsigned long window, const juce::String& keys)
{
    // --sync waits until the window has focus, so the keys that follow reach it.
    xdotool({"windowfocus", "--sync", juce::String((juce::int64)window)});
    xdotool({"key", "--clearmodifiers", keys});
}

juce::String windowName(unsigned long window)
{
    return xdotool({"getwindowname", juce::String((juce::int64)window)});
}

juce::Rectangle<int> windowBounds(unsigned long window)
{
    // Where the window's inside is on the screen. (xdotool's geometry counts a
    // window manager's frame offset twice, so xwininfo's absolute corner is read.)
    juce::ChildProcess process;
    if (!process.start(juce::StringArray{"xwininfo", "-id", juce::String((juce::int64)window)},
                       juce::ChildProcess::wantStdOut))
        return {};
    const auto text = process.readAllProcessOutput();
    process.waitForProcessToFinish(5000);
    // Reads the integer after the colon on the first line starting with the label; a missing label
    // gives 0.
    const auto value = [&](const char* label)
    {
        for (const auto& line : juce::StringArray::fromLines(text))
            if (line.trim().startsWith(label))
                return line.fromFirstOccurrenceOf(":", false, false).trim().getIntValue();
        return 0;
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
            value("Height")};
}

// The condition is checked before the deadline, so it runs at least once even with a zero timeout.
// It is then polled every 50 ms.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(timeoutMs);
    for (;;)
    {
        if (condition())
            return true;
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace korvana::test
