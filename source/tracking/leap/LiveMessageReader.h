#pragma once

#include "tracking/leap/FrameData.h"
#include "tracking/leap/FrameParser.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace simdjson::dom
{
class element;
class object;
} // namespace simdjson::dom

namespace Leap
{

/** Makes sense of the tracking service's messages, one at a time: frames, the
    version object and device events. Keeps the state of the devices the service
    reports, so that the live source knows whether a device is attached and
    streaming. Each message is parsed once and read on its own; a message that is
    none of these (malformed JSON, a frame the frame parser refuses, anything
    unknown) is refused with a reason and leaves the state as it was.

    A device is known by its id, a string of at most maxDeviceIdLength bytes or an
    integer (or no id at all); a device that detaches is forgotten, and at most
    maxDevices are kept at once. Device events beyond that, or with any other id,
    are refused. */
class LiveMessageReader
{
public:
    enum class Kind
    {
        frame,
        version,
        deviceEvent,
        refused
    };

    static constexpr std::size_t maxDeviceIdLength = 64;
    static constexpr std::size_t maxDevices = 16;

    LiveMessageReader();
    ~LiveMessageReader();

    /** Reads one message. For a frame the records are written to frame. */
    Kind read(std::string_view message, FrameData& frame);

    /** Forgets every device and the version (a new connection). */
    void reset();

    /** True once the service has sent any device event on this connection. */
    bool hasDeviceEvents() const noexcept { return sawDeviceEvent; }
    /** True while at least one device is attached and streaming. */
    bool isAnyDeviceStreaming() const noexcept;
    /** The attached devices kept. */
    std::size_t getDeviceCount() const noexcept { return devices.size(); }

    const std::string& getServiceVersion() const noexcept { return serviceVersion; }
    /** The protocol version the service announced, 0 before it did. */
    int getProtocolVersion() const noexcept { return protocolVersion; }

    /** Why the last message was refused. */
    const std::string& lastError() const noexcept { return error; }

private:
    Kind readOther(const simdjson::dom::element& root);
    Kind readDeviceEvent(const simdjson::dom::object& event);

    FrameParser frames;
    std::map<std::string, bool> devices; // id -> streaming (attached devices only)
    bool sawDeviceEvent = false;
    std::string serviceVersion;
    int protocolVersion = 0;
    std::string error;
};

} // namespace Leap
