#pragma once

#include "tracking/leap/FrameData.h"
#include "tracking/leap/FrameParser.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Leap
{

/** Makes sense of the tracking service's messages, one at a time: frames, the
    version object and device events. Keeps the state of the devices the service
    reports, so that the live source knows whether a device is attached and
    streaming. Each message is read on its own; a message that is none of these
    (malformed JSON, a frame with fields of the wrong kind, anything unknown) is
    refused with a reason and leaves the state as it was. */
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

    const std::string& getServiceVersion() const noexcept { return serviceVersion; }
    /** The protocol version the service announced, 0 before it did. */
    int getProtocolVersion() const noexcept { return protocolVersion; }

    /** Why the last message was refused. */
    const std::string& lastError() const noexcept { return error; }

private:
    Kind readOther(std::string_view message);

    FrameParser frames;
    struct Json;
    std::unique_ptr<Json> json;
    std::map<std::string, bool> devices; // id (as JSON text) -> attached and streaming
    bool sawDeviceEvent = false;
    std::string serviceVersion;
    int protocolVersion = 0;
    std::string error;
};

} // namespace Leap
