#pragma once

// Copies of recorded frames with other times, for tests that need a service to go
// on sending (a hand held closed) or to send what no recording holds.

#include "LoopbackTrackingServer.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

namespace korvana::test
{

/** Copies of a recorded frame with another time and id (and anything else
    changed once): the frame is rewritten once, the copies only get their numbers. */
class FrameStamper
{
public:
    explicit FrameStamper(const LoopbackTrackingServer::RecordedFrame& frame,
                          const std::function<void(juce::DynamicObject&)>& edit = nullptr)
    {
        auto parsed = juce::JSON::parse(juce::String(frame.json));
        if (auto* object = parsed.getDynamicObject())
        {
            object->setProperty("timestamp", juce::int64(timeMark));
            object->setProperty("id", juce::int64(idMark));
            if (edit)
                edit(*object);
        }
        json = juce::JSON::toString(parsed, true).toStdString();
    }

    LoopbackTrackingServer::RecordedFrame make(std::int64_t timestamp, std::int64_t id) const
    {
        auto text = json;
        replace(text, std::to_string(timeMark), std::to_string(timestamp));
        replace(text, std::to_string(idMark), std::to_string(id));
        return {text, timestamp};
    }

private:
    static void replace(std::string& text, const std::string& mark, const std::string& value)
    {
        if (const auto at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), value);
    }

    static constexpr std::int64_t timeMark = 987654321987654;
    static constexpr std::int64_t idMark = 123456789123;
    std::string json;
};

/** The recorded hand held closed for the time, one frame every 10 ms. */
inline std::vector<LoopbackTrackingServer::RecordedFrame>
heldFist(const LoopbackTrackingServer::RecordedFrame& fist, int milliseconds)
{
    const FrameStamper stamper(fist);
    std::vector<LoopbackTrackingServer::RecordedFrame> frames;
    for (int i = 1; i <= milliseconds / 10; ++i)
        frames.push_back(stamper.make(fist.timestamp + i * 10000, 900000 + i));
    return frames;
}

} // namespace korvana::test
