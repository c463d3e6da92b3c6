#include "tracking/leap/LiveMessageReader.h"

#include <simdjson.h>

namespace Leap
{

struct LiveMessageReader::Json
{
    simdjson::dom::parser parser;
};

LiveMessageReader::LiveMessageReader()
    : json(std::make_unique<Json>())
{
}

LiveMessageReader::~LiveMessageReader() = default;

void LiveMessageReader::reset()
{
    devices.clear();
    sawDeviceEvent = false;
    serviceVersion.clear();
    protocolVersion = 0;
    error.clear();
}

bool LiveMessageReader::isAnyDeviceStreaming() const noexcept
{
    for (const auto& device : devices)
        if (device.second)
            return true;
    return false;
}

LiveMessageReader::Kind LiveMessageReader::read(std::string_view message, FrameData& frame)
{
    // Frames are by far the most frequent messages, so they are tried first; the
    // frame parser refuses anything without a frame id and timestamp.
    if (frames.parse(message, frame))
        return Kind::frame;
    const std::string frameError = frames.lastError();
    const Kind kind = readOther(message);
    if (kind == Kind::refused && error.empty())
        error = frameError;
    return kind;
}

LiveMessageReader::Kind LiveMessageReader::readOther(std::string_view message)
{
    error.clear();
    simdjson::dom::element root;
    if (const auto failure = json->parser.parse(message.data(), message.size()).get(root))
    {
        error = std::string("not JSON: ") + simdjson::error_message(failure);
        return Kind::refused;
    }
    simdjson::dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS)
    {
        error = "not a JSON object";
        return Kind::refused;
    }

    simdjson::dom::object event;
    if (object["event"].get_object().get(event) == simdjson::SUCCESS)
    {
        std::string_view type;
        simdjson::dom::object state;
        if (event["type"].get_string().get(type) != simdjson::SUCCESS || type != "deviceEvent" ||
            event["state"].get_object().get(state) != simdjson::SUCCESS)
        {
            error = "an event that is not a device event";
            return Kind::refused;
        }
        bool attached = false, streaming = false;
        if (state["attached"].get_bool().get(attached) != simdjson::SUCCESS ||
            state["streaming"].get_bool().get(streaming) != simdjson::SUCCESS)
        {
            error = "a device event without attached and streaming flags";
            return Kind::refused;
        }
        simdjson::dom::element id;
        const std::string key =
            state["id"].get(id) == simdjson::SUCCESS ? simdjson::minify(id) : std::string();
        devices[key] = attached && streaming;
        sawDeviceEvent = true;
        return Kind::deviceEvent;
    }

    std::int64_t version = 0;
    if (object["version"].get_int64().get(version) == simdjson::SUCCESS)
    {
        protocolVersion = version > 0 && version < 1000 ? static_cast<int>(version) : 0;
        std::string_view service;
        if (object["serviceVersion"].get_string().get(service) == simdjson::SUCCESS)
            serviceVersion.assign(service.substr(0, 64));
        return Kind::version;
    }

    return Kind::refused;
}

} // namespace Leap
