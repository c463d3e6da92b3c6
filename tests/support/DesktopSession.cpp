/*
 * Sets up a private X desktop for window tests: starts Xvfb, points this process's DISPLAY at it,
 * starts openbox or xfwm4 and waits for it to claim the root window, retrying a window manager
 * that dies early. Status and queries go through xprop, run as a child process whose trimmed
 * standard output is parsed. The destructor kills both processes and puts DISPLAY back as it was.
 */
#include "DesktopSession.h"

#include "KorvanaProcess.h"

#include <cstdlib>

namespace korvana::test
{

namespace
{
juce::String run(const juce::StringArray& command)
{
    juce::ChildProcess process;
    // Any failure to start yields an empty string, which callers read as nothing found.
    if (!process.start(command, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(5000);
    return output.trim();
}

juce::String which(const juce::String& program)
{
    // Only these three folders are searched, not PATH.
    for (const auto& folder : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (const auto file = juce::File(folder).getChildFile(program); file.existsAsFile())
            return file.getFullPathName();
    return {};
}
} // namespace

juce::String DesktopSession::findWindowManager()
{
    for (const auto* name : {"openbox", "xfwm4"})
        if (const auto path = which(name); path.isNotEmpty())
            return path;
    return {};
}

bool DesktopSession::isAvailable()
{
    return which("Xvfb").isNotEmpty() && findWindowManager().isNotEmpty() &&
           which("xprop").isNotEmpty();
}

DesktopSession::DesktopSession(int width, int height)
{
    // Without the tools the session stays not ready and DISPLAY is left untouched.
    if (!isAvailable())
        return;

    // Xvfb picks a free display and writes its number to standard output.
    const juce::String screen = juce::String(width) + "x" + juce::String(height) + "x24";
    if (!server.start(juce::StringArray{which("Xvfb"), "-displayfd", "1", "-screen", "0", screen,
                                        "-nolisten", "tcp", "-dpi", "96"},
                      juce::ChildProcess::wantStdOut))
        return;
    juce::String number;
    char c = 0;
    // Reads byte by byte up to the first newline, so an output of 99 followed by a newline gives
    // the display :99.
    while (server.readProcessOutput(&c, 1) == 1 && c != '\n')
        number += c;
    if (number.trim().isEmpty())
        return;

    // hadDisplay tells an unset DISPLAY apart from one the destructor must restore.
    if (const char* current = std::getenv("DISPLAY"))
    {
        hadDisplay = true;
        previousDisplay = current;
    }
    displayName = ":" + number.trim();
    setenv("DISPLAY", displayName.toRawUTF8(), 1);

    const auto manager = findWindowManager();
    juce::StringArray command{manager};
    if (manager.endsWith("xfwm4"))
        command.addArray({"--compositor=off", "--sm-client-disable"});
    // The window manager has taken the screen once it names itself on the root. On a
    // busy machine one can end at start (its first requests to a server that has just
    // come up): it is then started again.
    for (int attempt = 0; attempt < 3 && !ready; ++attempt)
    {
        if (!windowManager.start(command, 0))
            return;
        // The condition also holds once the window manager has exited, ending a failed attempt
        // early; the second xprop then tells a takeover from an exit, and up to three attempts are
        // made.
        ready = waitUntil(
                    [this]
                    {
                        return run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"})
                                   .contains("window id") ||
                               !windowManager.isRunning();
                    },
                    20000) &&
                run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
    }
}

DesktopSession::~DesktopSession()
{
    windowManager.kill();
    server.kill();
    // DISPLAY is unset only when this session set it.
    if (hadDisplay)
        setenv("DISPLAY", previousDisplay.toRawUTF8(), 1);
    else if (displayName.isNotEmpty())
        unsetenv("DISPLAY");
}

juce::Array<unsigned long> DesktopSession::stackingOrder()
{
    juce::Array<unsigned long> windows;
    const auto text = run({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"});
    // Window ids follow the '#' in xprop's output, separated by commas; each 0x token is read as
    // hexadecimal and any other token is skipped.
    for (const auto& token :
         juce::StringArray::fromTokens(text.fromFirstOccurrenceOf("#", false, false), ", ", ""))
        if (token.trim().startsWith("0x"))
            windows.add((unsigned long)token.trim().substring(2).getHexValue64());
    return windows;
}

juce::String DesktopSession::property(unsigned long window, const juce::String& name)
{
    const auto text = run({"xprop", "-id", juce::String((juce::int64)window), name});
    return text.contains("not found") || text.contains("no such atom") ? juce::String() : text;
}

juce::Array<int> DesktopSession::frameExtents(unsigned long window)
{
    juce::Array<int> extents;
    const auto text = property(window, "_NET_FRAME_EXTENTS");
    // Takes the comma-separated numbers after '=', so an unset property gives an empty array.
    for (const auto& token :
         juce::StringArray::fromTokens(text.fromFirstOccurrenceOf("=", false, false), ",", ""))
        extents.add(token.trim().getIntValue());
    return extents;
}

} // namespace korvana::test
