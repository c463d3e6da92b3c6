/*
 * Builds the live frame source from the stored tracking-service address, hands it to the
 * controller and returns its status reader. A stored address that does not parse is reported on
 * standard error and replaced by the default.
 */
#include "app/TrackingService.h"

#include "tracking/leap/LiveAddress.h"
#include "tracking/leap/LiveFrameSource.h"

#include <iostream>

namespace korvana
{

std::function<Leap::LiveStatus()> TrackingService::connect(Leap::Controller& controller,
                                                           const juce::PropertySet& settings)
{
    auto address = settings.getValue("trackingServiceAddress", Leap::LiveAddress::defaultAddress);
    Leap::LiveAddress parsed;
    std::string error;
    if (!Leap::LiveAddress::parse(address.toStdString(), parsed, error))
    {
        std::cerr << "korvana: the tracking service address " << address.quoted()
                  << " is not usable (" << error << "); using " << Leap::LiveAddress::defaultAddress
                  << '\n';
        // The parsed value only serves as a check; the text itself goes into the options.
        address = Leap::LiveAddress::defaultAddress;
    }

    Leap::LiveFrameSource::Options options;
    options.address = address.toStdString();
    auto source = std::make_unique<Leap::LiveFrameSource>(options);
    // Taken while the pointer is still held, before ownership moves into the controller.
    auto status = source->statusReader();
    controller.setFrameSource(std::move(source));
    return status;
}

} // namespace korvana
