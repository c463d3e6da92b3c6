/*
 * Reads the tracking service's messages one at a time, parsing each once with the frame parser's
 * document parser. It tries a frame first, then a device event or the version object. Accepted
 * device events update a map of attached devices, keyed by type-tagged id, whose values say
 * whether each is streaming. reset() clears this per-connection state. A refused message leaves
 * its reason in error.
 */
#include "tracking/leap/LiveMessageReader.h"

#include <simdjson.h>

namespace Leap
{

LiveMessageReader::LiveMessageReader() = default;

LiveMessageReader::~LiveMessageReader() = default;

// Called for each new connection; hasDeviceEvents() goes false again, so the new connection is
// judged by its own events alone.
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
    // Cleared first, so lastError() only ever describes the message just read.
    error.clear();
    simdjson::dom::element root;
    if (!frames.parseDocument(message, root))
    {
        // Clears the frame so that no records from an earlier use of it remain after a parse
        // failure.
        frame.clear();
        error = frames.lastError();
        return Kind::refused;
    }
    // Frames are by far the most frequent messages, so they are tried first; the
    // frame parser refuses anything without a frame id and timestamp.
    std::string frameError;
    if (FrameParser::parseElement(root, frame, frameError))
        return Kind::frame;
    const Kind kind = readOther(root);
    // Keeps the frame parser's reason when the other readers refused without one of their own. For
    // example, an object with neither "event" nor "version" that also lacks a frame id reports the
    // frame parser's error.
    if (kind == Kind::refused && error.empty())
        error = frameError;
    return kind;
}

LiveMessageReader::Kind LiveMessageReader::readOther(const simdjson::dom::element& root)
{
    simdjson::dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS)
    {
        error = "not a JSON object";
        return Kind::refused;
    }

    simdjson::dom::object event;
    if (object["event"].get_object().get(event) == simdjson::SUCCESS)
        return readDeviceEvent(event);

    std::int64_t version = 0;
    if (object["version"].get_int64().get(version) == simdjson::SUCCESS)
    {
        // A version outside 1 to 999 is stored as 0, the same as never announced: 6 stays 6, while
        // 0 or 5000 become 0.
        protocolVersion = version > 0 && version < 1000 ? static_cast<int>(version) : 0;
        std::string_view service;
        // Cut to 64 bytes; a version object without serviceVersion leaves the earlier value in
        // place.
        if (object["serviceVersion"].get_string().get(service) == simdjson::SUCCESS)
            serviceVersion.assign(service.substr(0, 64));
        return Kind::version;
    }

    return Kind::refused;
}

LiveMessageReader::Kind LiveMessageReader::readDeviceEvent(const simdjson::dom::object& event)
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

    // The key tells strings from numbers, so that "1" and 1 stay two devices.
    std::string key;
    simdjson::dom::element id;
    // An event without an id keeps the empty key, so all id-less events share one device entry.
    if (state["id"].get(id) == simdjson::SUCCESS)
    {
        std::string_view text;
        std::int64_t number = 0;
        std::uint64_t unsignedNumber = 0;
        // A string longer than the limit falls through to the integer tests, which fail for a
        // string, so it is refused. Integers above the int64 range are read as unsigned. Both
        // integer forms take the "i" prefix.
        if (id.get_string().get(text) == simdjson::SUCCESS && text.size() <= maxDeviceIdLength)
            key.append("s").append(text);
        else if (id.get_int64().get(number) == simdjson::SUCCESS)
            key.append("i").append(std::to_string(number));
        else if (id.get_uint64().get(unsignedNumber) == simdjson::SUCCESS)
            key.append("i").append(std::to_string(unsignedNumber));
        else
        {
            error = "a device event whose id is not a short text or an integer";
            return Kind::refused;
        }
    }

    // Detaching an unknown id erases nothing. A known id is updated even when the map is full, but
    // a new id is added only while fewer than maxDevices are kept. With 16 kept, one detaching
    // makes room for another.
    if (!attached)
        devices.erase(key);
    else if (auto known = devices.find(key); known != devices.end())
        known->second = streaming;
    else if (devices.size() < maxDevices)
        devices.emplace(std::move(key), streaming);
    else
    {
        error = "a device event for more devices than are kept";
        return Kind::refused;
    }
    // Set only once the event has been accepted, so refused events never count as device events.
    sawDeviceEvent = true;
    return Kind::deviceEvent;
}

} // namespace Leap
