#pragma once

#include <juce_core/juce_core.h>

namespace korvana
{

/** The ways synthesised input reaches the desktop; the numbers are the stored
    values of the "inputBackend" preference. */
enum class InputBackend
{
    automatic = 0,
    x11 = 1,    // XTest: every window on X11, only X11 (XWayland) windows on Wayland
    portal = 2, // the desktop portal's remote desktop session (Wayland)
    uinput = 3  // a virtual device on /dev/uinput (everywhere, given the right)
};

/** What the choice depends on, read from the session. */
struct InputBackendFacts
{
    bool waylandSession = false;
    bool portalOffersRemoteDesktop = false;
    bool uinputWritable = false;

    /** XDG_SESSION_TYPE is "wayland" or WAYLAND_DISPLAY is set. */
    static bool isWaylandSession();
};

struct InputBackendChoice
{
    InputBackend backend = InputBackend::x11;
    /** Why, in the interface language. */
    juce::String reason;
    /** The choice leaves native Wayland windows without input. */
    bool warning = false;
};

/** The backend for a stored preference (other values count as automatic).
    Automatic takes, on a Wayland session, the portal when it offers remote desktop
    input, else uinput when /dev/uinput is writable, else XTest with a warning; on
    X11, XTest. A chosen backend that this session cannot use gives the automatic
    choice, saying so. */
InputBackendChoice chooseInputBackend(int preference, const InputBackendFacts& facts);

/** "X11 (XTest)", "Desktop portal", "uinput", "Automatic", translated. */
juce::String getInputBackendName(InputBackend backend);

} // namespace korvana
