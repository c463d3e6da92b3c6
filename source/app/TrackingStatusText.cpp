/*
 * Turns a connection status and a gesture origin into the main window's banner, tooltip and source
 * texts. describe() chooses by state: streaming fills only the source line, connecting leaves
 * every field empty, and each of the other states sets a banner, marks a problem and builds a
 * tooltip from the address, the service name and the retry and skip counts. serviceName() and
 * gestureName() supply the words both paths share, and every text passes through juce::translate.
 */
#include "app/TrackingStatusText.h"

namespace korvana
{

namespace
{
using State = Leap::LiveStatus::State;
using Leap::ServiceDialect;
} // namespace

juce::String TrackingStatusText::serviceName(const Leap::LiveStatus& status)
{
    switch (status.dialect)
    {
    case ServiceDialect::classic:
    {
        // The release without its build number ("2.3.1+33747").
        const auto version =
            juce::String(status.serviceVersion).upToFirstOccurrenceOf("+", false, false).trim();
        // An empty version gives the plain name, so no "{version}" or trailing space is left in
        // the text.
        return version.isEmpty() ? juce::translate("Classic tracking service")
                                 : juce::translate("Classic tracking service {version}")
                                       .replace("{version}", version);
    }
    case ServiceDialect::bridge:
        return juce::translate("WebSocket bridge");
    case ServiceDialect::unknown:
    // Any value the switch does not list falls back to the generic name.
    default:
        return juce::translate("Tracking service");
    }
}

juce::String TrackingStatusText::gestureName(Leap::GestureOrigin origin)
{
    switch (origin)
    {
    case Leap::GestureOrigin::service:
        return juce::translate("the service's gestures");
    case Leap::GestureOrigin::builtIn:
        return juce::translate("built-in gesture recognition");
    case Leap::GestureOrigin::none:
        return juce::translate("no gestures (the service sends none)");
    case Leap::GestureOrigin::unknown:
    default:
        // The empty text tells describe() to leave the gesture part out.
        return {};
    }
}

TrackingStatusText TrackingStatusText::describe(const Leap::LiveStatus& status,
                                                Leap::GestureOrigin origin)
{
    TrackingStatusText text;
    switch (status.state)
    {
    case State::streaming:
    {
        const auto gestures = gestureName(origin);
        // The bridge with built-in gestures gives "WebSocket bridge: built-in gesture
        // recognition". An unknown origin gives just "WebSocket bridge", with no colon.
        text.source = serviceName(status) + (gestures.isEmpty() ? juce::String() : ": " + gestures);
        return text;
    }
    case State::connecting:
        return text; // the banner keeps its plain request to connect the controller
    case State::noService:
        text.banner =
            juce::translate("No tracking service answers. Start the Leap Motion "
                            "service (with 'Allow Web Apps' on) or the WebSocket bridge.");
        break;
    case State::refused:
        text.banner = juce::translate("The tracking service refused the connection. Check its "
                                      "address and that nothing else uses its port.");
        break;
    case State::closedAtOnce:
        text.banner = juce::translate("The tracking service drops the connection at once: its "
                                      "address must end in /v6.json.");
        break;
    case State::noDevice:
        text.banner = juce::translate("Please connect your Leap Motion Controller and make sure "
                                      "the Leap Motion software is running.");
        break;
    case State::noFrames:
        text.banner =
            status.dialect == ServiceDialect::bridge
                ? juce::translate("The WebSocket bridge sends no frames: is the tracking service "
                                  "running and the controller plugged in?")
                : juce::translate("Connected, but no frames arrive: turn on 'Allow Background "
                                  "Apps' in the Leap Motion settings.");
        break;
    }
    // Only the banner states get here; streaming and connecting have already returned with problem
    // left false.
    text.problem = true;
    text.details =
        juce::translate("Address: {address}").replace("{address}", juce::String(status.address)) +
        "\n" + serviceName(status);
    // A first try adds nothing. Three failed tries while isConnected() is false add "Tried 3
    // times; trying again every few seconds."
    if (status.attempts > 1 && !status.isConnected())
        text.details << "\n"
                     << juce::translate("Tried {count} times; trying again every few seconds.")
                            .replace("{count}", juce::String(status.attempts));
    // The skipped count appears only once at least one message was dropped.
    if (status.skipped > 0)
        text.details << "\n"
                     << juce::translate("Unreadable messages skipped: {count}")
                            .replace("{count}", juce::String(status.skipped));
    return text;
}

} // namespace korvana
