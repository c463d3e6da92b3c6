#pragma once

// An X display of the test's own, of a chosen size, with a real window manager on
// it, for the tests of how the program's windows behave on a desktop.

#include <juce_core/juce_core.h>

namespace korvana::test
{

class DesktopSession
{
public:
    /** Starts Xvfb with one screen of this size and, when one is installed, a window
        manager (openbox, else xfwm4) on it, and makes it this process's DISPLAY
        (the programs the test starts inherit it) until the session ends. */
    DesktopSession(int width, int height);
    ~DesktopSession();

    /** The X server runs and the window manager has taken the screen. */
    bool isReady() const { return ready; }
    juce::String getDisplayName() const { return displayName; }

    /** The installed window manager's program, or empty. */
    static juce::String findWindowManager();
    /** Whether Xvfb and a window manager are installed. */
    static bool isAvailable();

    /** The stacking order the window manager reports, bottom to top. */
    static juce::Array<unsigned long> stackingOrder();
    /** A property of a window as xprop prints it (empty when it is not set). */
    static juce::String property(unsigned long window, const juce::String& name);
    /** The window manager's frame round a window: left, right, top, bottom. */
    static juce::Array<int> frameExtents(unsigned long window);

private:
    juce::ChildProcess server, windowManager;
    juce::String displayName, previousDisplay;
    bool hadDisplay = false;
    bool ready = false;
};

} // namespace korvana::test
