/*
 * Decides which input backend to use from a stored preference and three facts about the session,
 * and gives each backend a translated name. chooseInputBackend keeps an explicit choice when the
 * session can serve it. Otherwise it falls back to automaticChoice and puts in front of that
 * reason why the choice could not be kept. automaticChoice alone holds the order: portal, then
 * uinput, then XTest on Wayland. The warning flag is set exactly when XTest ends up chosen on a
 * Wayland session.
 */
#include "actions/platform/InputBackend.h"

namespace korvana
{

// An explicit XDG_SESSION_TYPE wins in either direction, so an X11 session that also has
// WAYLAND_DISPLAY set still counts as X11. WAYLAND_DISPLAY decides only when the type is missing
// or some other value.
bool InputBackendFacts::isWaylandSession()
{
    const auto type = juce::SystemStats::getEnvironmentVariable("XDG_SESSION_TYPE", {});
    if (type.equalsIgnoreCase("wayland"))
        return true;
    if (type.equalsIgnoreCase("x11"))
        return false;
    return juce::SystemStats::getEnvironmentVariable("WAYLAND_DISPLAY", {}).isNotEmpty();
}

juce::String getInputBackendName(InputBackend backend)
{
    // A value outside the enumeration, such as a bad stored preference cast to InputBackend, falls
    // to the default and reads as Automatic.
    switch (backend)
    {
    case InputBackend::x11:
        return juce::translate("X11 (XTest)");
    case InputBackend::portal:
        return juce::translate("Desktop portal");
    case InputBackend::uinput:
        return juce::translate("uinput");
    case InputBackend::automatic:
    default:
        return juce::translate("Automatic");
    }
}

namespace
{
// Checked in order. A non-Wayland session gives XTest with no warning, whatever the other facts
// say. On Wayland the portal beats uinput even when both are available, and with neither of them
// XTest comes back with the warning set.
InputBackendChoice automaticChoice(const InputBackendFacts& facts)
{
    if (!facts.waylandSession)
        return {InputBackend::x11, juce::translate("This is an X11 session."), false};
    if (facts.portalOffersRemoteDesktop)
        return {InputBackend::portal,
                juce::translate("This is a Wayland session and the desktop portal offers "
                                "remote desktop input."),
                false};
    if (facts.uinputWritable)
        return {InputBackend::uinput,
                juce::translate("This is a Wayland session whose desktop portal offers no "
                                "remote desktop input, and /dev/uinput is writable."),
                false};
    return {InputBackend::x11,
            juce::translate("This is a Wayland session with neither remote desktop input in the "
                            "desktop portal nor a writable /dev/uinput: only X11 (XWayland) "
                            "windows will see the input."),
            true};
}
} // namespace

InputBackendChoice chooseInputBackend(int preference, const InputBackendFacts& facts)
{
    const auto chosen = juce::translate("Chosen in the preferences.");
    // The int is cast straight to the enum, so any number other than 1, 2 or 3 (for example 7)
    // takes the default branch and behaves as automatic.
    switch ((InputBackend)preference)
    {
    case InputBackend::x11:
        // XTest is never refused. On Wayland it is still returned, with the warning set and an
        // extra sentence.
        if (facts.waylandSession)
            return {InputBackend::x11,
                    chosen + " " +
                        juce::translate("On this Wayland session only X11 (XWayland) windows "
                                        "will see the input."),
                    true};
        return {InputBackend::x11, chosen, false};
    case InputBackend::portal:
        if (facts.portalOffersRemoteDesktop)
            return {InputBackend::portal, chosen, false};
        {
            // The automatic reason is kept and prefixed. For example, on Wayland without the
            // portal but with a writable /dev/uinput, the reason first says the portal offers
            // nothing and then why uinput was taken.
            auto fallback = automaticChoice(facts);
            fallback.reason =
                juce::translate("The desktop portal offers no remote desktop input.") + " " +
                fallback.reason;
            return fallback;
        }
    case InputBackend::uinput:
        if (facts.uinputWritable)
            return {InputBackend::uinput, chosen, false};
        {
            // Only the uinput fact failed here, so the automatic choice may still be the portal.
            auto fallback = automaticChoice(facts);
            fallback.reason = juce::translate("/dev/uinput is not writable (the help says how to "
                                              "allow it).") +
                              " " + fallback.reason;
            return fallback;
        }
    case InputBackend::automatic:
    default:
        return automaticChoice(facts);
    }
}

} // namespace korvana
