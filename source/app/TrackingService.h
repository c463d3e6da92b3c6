#pragma once

#include "tracking/leap/Controller.h"
#include "tracking/leap/LiveStatus.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace korvana
{

/** The program's way to the tracking service running on this machine. */
class TrackingService
{
public:
    /** Gives the controller a live frame source for the address the settings name
        ("trackingServiceAddress"); an address that cannot be read is told on
        standard error and the default one is used. Returns how the connection
        stands, readable from any thread. */
    static std::function<Leap::LiveStatus()> connect(Leap::Controller& controller,
                                                     const juce::PropertySet& settings);
};

} // namespace korvana
