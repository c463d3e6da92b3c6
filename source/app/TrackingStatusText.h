#pragma once

#include "tracking/leap/GestureSource.h"
#include "tracking/leap/LiveStatus.h"

#include <juce_core/juce_core.h>

namespace korvana
{

/** What the main window says about the tracking service: while something keeps
    frames from coming, a short line for the banner saying what is wrong in words
    a user can act on (with the details in its tooltip); while frames flow, which
    service sends them and whose gestures are in use. All texts are translated. */
struct TrackingStatusText
{
    /** True while frames do not flow for a reason the banner names. */
    bool problem = false;
    /** The banner's line; empty when there is no problem. */
    juce::String banner;
    /** The banner's tooltip: the address, the dialect and the details. */
    juce::String details;
    /** Where frames and gestures come from, such as "WebSocket bridge: built-in
        gesture recognition"; empty until frames flow. */
    juce::String source;

    static TrackingStatusText describe(const Leap::LiveStatus& status, Leap::GestureOrigin origin);

    /** The dialect in words ("classic service 2.3.1", "WebSocket bridge"). */
    static juce::String serviceName(const Leap::LiveStatus& status);
    /** Whose gestures ("the service's gestures", "built-in gesture recognition", ...). */
    static juce::String gestureName(Leap::GestureOrigin origin);
};

} // namespace korvana
