#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** What tells the desktop that a window is Korvana's: the window class that
    matches the desktop entry (so docks and task lists put the window with its
    launcher), the program's icon (_NET_WM_ICON, shown in task lists and by Alt+Tab),
    and, for a dialog, the window it belongs to (WM_TRANSIENT_FOR, so the window
    manager keeps it above that window). X11 only; elsewhere it does nothing.
    Message thread. */
class WindowIdentity
{
public:
    /** The window class's name part and class part. The class is the desktop
        entry's name, as desktops expect. */
    static constexpr const char* className = "korvana";
    static constexpr const char* classClass = "org.korvana.Korvana";

    /** Marks the top-level window as Korvana's: class and icon, and, given an
        owner on the desktop, transient for the owner. Best before the window is
        first shown (the class is read when a window appears); the owner may
        also be set later. */
    static void apply(juce::Component& window, juce::Component* owner = nullptr);

private:
    static void setClassAndOwner(unsigned long window, unsigned long owner);
};

} // namespace korvana
