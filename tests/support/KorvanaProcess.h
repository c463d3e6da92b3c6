#pragma once

// Runs the real Korvana program for the tests that use it as a person does: with a
// home folder of its own, on the test's X display, driven with xdotool.

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace korvana::test
{

/** A fresh home for one run: HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR inside a
    temporary folder, removed afterwards. */
class TestHome
{
public:
    TestHome();
    ~TestHome();

    juce::File root, config, runtime;

    juce::File settingsFile() const { return config.getChildFile("Korvana/Korvana.settings"); }
    /** Writes a settings file with these values before the program starts. */
    void writeSettings(const juce::StringPairArray& values) const;
    /** The settings the program saved (empty when there is no file). */
    juce::StringPairArray readSettings() const;
};

class KorvanaProcess
{
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    static juce::File executable();

    /** Starts the program as on an X11 session; extra variables are set on top of
        the home's and replace them (an empty value removes the variable). */
    KorvanaProcess(const TestHome& home, const juce::StringArray& arguments,
                   const Environment& extra = {});
    /** Ends the program if it still runs (SIGTERM, then SIGKILL). */
    ~KorvanaProcess();

    pid_t getPid() const noexcept { return pid; }
    bool isRunning();
    /** The exit code, or -1 when it still runs after the timeout, or -2 after a signal. */
    int waitForExit(int timeoutMs);
    void terminate();
    juce::String getErrorOutput() const;

    /** A visible top-level window of this program whose name matches the regular
        expression; 0 when none appeared in time. */
    unsigned long waitForWindow(const juce::String& namePattern, int timeoutMs = 10000);
    /** Types the keys (Ctrl+Q by default) into the window until the program ends,
        for a program that quits without asking; its exit status, or -1 when it
        still runs at the end. */
    int quitWithKeys(unsigned long window, const juce::String& keys = "ctrl+q",
                     int timeoutMs = 15000);
    /** Types the keys into the window until a window of this program whose name
        matches the pattern appears (a key typed while the program is still busy
        starting can be lost); for keys that only open something. 0 when none
        appeared in time. */
    unsigned long pressKeysForWindow(unsigned long window, const juce::String& keys,
                                     const juce::String& namePattern, int timeoutMs = 10000);
    /** The visible windows of this program, by name. */
    juce::StringArray visibleWindowNames();

private:
    bool isOwnWindow(unsigned long window) const;

    pid_t pid = -1;
    int exitStatus = -1;
    juce::File errorFile;
};

/** Runs xdotool with the arguments and returns what it printed (trimmed). */
juce::String xdotool(const juce::StringArray& arguments);
/** Gives the window the keyboard focus and types the keys (xdotool key syntax). */
void pressKeys(unsigned long window, const juce::String& keys);
juce::String windowName(unsigned long window);
juce::Rectangle<int> windowBounds(unsigned long window);

/** Waits until the condition holds; false when the time is up. */
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

} // namespace korvana::test
