// Feeds arbitrary bytes to the recording reader as the text of a recording file,
// whole or packed, as users swap them. A recording that is read must keep the
// rules of FuzzTracking.h and its limits, and is played through preparation and
// both hand trackers with its own gestures and with recognised ones.

#include "FuzzTracking.h"

#include "tracking/leap/Recording.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using korvana::fuzz::require;
    std::string error;
    const auto recording = Leap::Recording::fromJson(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (recording == nullptr)
    {
        require(!error.empty());
        return 0;
    }
    require(static_cast<std::size_t>(recording->frameCount()) <= Leap::Recording::maxFrames);
    require(recording->storedBytes() <= Leap::Recording::maxStoredBytes);
    (void)recording->duration();

    for (const bool ownGestures : {true, false})
    {
        korvana::fuzz::TrackingPipeline pipeline;
        pipeline.sourceConnected();
        for (int i = 0; i < recording->frameCount() && i < 2000; ++i)
        {
            auto frame = std::make_shared<Leap::FrameData>();
            recording->copyFrame(i, *frame);
            korvana::fuzz::checkRecords(*frame);
            pipeline.track(std::move(frame), ownGestures && recording->hasGestures());
        }
    }
    return 0;
}
