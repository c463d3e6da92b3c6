// Feeds arbitrary bytes to the frame parser as the live source does (one message
// of the tracking service) and as a recording does (one packed frame in the
// layout the shared recordings use). Whatever is accepted must keep the rules of
// FuzzTracking.h and then goes through preparation and both hand trackers, as
// sent, at the far end of the service's clock, at its start, and at both ends
// of 64 bits.

#include "FuzzTracking.h"

#include "tracking/leap/Recording.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{
using korvana::fuzz::checkRecords;

void trackAtSeveralTimes(const Leap::FrameData& frame)
{
    korvana::fuzz::TrackingPipeline pipeline;
    // The far ends of 64 bits too: frames built in code are not checked by the
    // parser, and every time difference must hold there as well.
    for (const std::int64_t timestamp :
         {frame.timestamp, Leap::FrameTime::maxValue, std::int64_t(0), frame.timestamp,
          std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()})
        for (const bool sourceGestures : {true, false})
        {
            auto copy = std::make_shared<Leap::FrameData>(frame);
            copy->timestamp = timestamp;
            pipeline.track(std::move(copy), sourceGestures);
        }
}

const char* const packedHead =
    R"({"metadata":{"formatVersion":2},"frames":[["id","timestamp",)"
    R"({"hands":[["id","type","direction","palmNormal","palmPosition","palmVelocity",)"
    R"("stabilizedPalmPosition","pinchStrength","grabStrength","confidence"]]},)"
    R"({"pointables":[["id","direction","handId","length","stabilizedTipPosition",)"
    R"("tipPosition","tipVelocity","tool","carpPosition"]]},{"interactionBox":["center","size"]}],)";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    static Leap::FrameParser parser; // keeps only buffers between inputs
    Leap::FrameData frame;
    if (parser.parse(text, frame))
    {
        checkRecords(frame);
        trackAtSeveralTimes(frame);
    }

    std::string error;
    const auto recording =
        Leap::Recording::fromJson(std::string(packedHead).append(text).append("]}"), error);
    if (recording != nullptr)
        for (int i = 0; i < recording->frameCount() && i < 4; ++i)
        {
            recording->copyFrame(i, frame);
            checkRecords(frame);
            trackAtSeveralTimes(frame);
        }
    return 0;
}
