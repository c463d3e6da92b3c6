#pragma once

#include "tracking/leap/FrameData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Leap
{

/** A file of recorded frames: {"metadata": {...}, "frames": [...]}, with whole
    frames (formatVersion 0.1 or 1) or packed ones (formatVersion 2, frames[0]
    being the key layout and every later element one frame as a plain array).
    The metadata's frame count and rate are not trusted; frames are counted and
    timed from their own timestamps. */
class Recording
{
public:
    /** Loads a recording file; on failure returns null and sets error. */
    static std::shared_ptr<const Recording> load(const std::string& path, std::string& error);
    /** Reads a recording from JSON text; on failure returns null and sets error. */
    static std::shared_ptr<const Recording> fromJson(std::string_view json, std::string& error);

    int frameCount() const noexcept { return static_cast<int>(frames.size()); }
    /** The records of one frame as stored in the file (index 0 to frameCount - 1). */
    const FrameData& frameRecords(int index) const
    {
        return *frames.at(static_cast<size_t>(index));
    }
    /** True for the packed layout. */
    bool isPacked() const noexcept { return packed; }
    /** True when the frames carry the service's own gestures. */
    bool hasGestures() const noexcept { return gestures; }
    /** Microseconds from the first to the last frame. */
    std::int64_t duration() const noexcept;

private:
    Recording() = default;

    std::vector<std::unique_ptr<const FrameData>> frames;
    bool packed = false;
    bool gestures = false;
};

} // namespace Leap
