#pragma once

#include "tracking/leap/FrameData.h"

#include <cstdint>
#include <deque>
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
    timed from their own timestamps. Each frame is read by the frame parser as
    the service's frames are, and refused for the same reasons.

    Frames are kept compactly, each taking room for the hands, pointables and
    gestures it holds, and are expanded into full records when asked for.
    Reading holds the text, an index of its values (4 bytes each), one frame's
    tree and what is kept. Files larger than maxFileBytes or with more than
    maxValues values, frames larger than maxFrameBytes, more than maxFrames
    frames or more than maxStoredBytes of kept records are refused with a
    message. A recording of real frames (about one value in eight bytes) meets
    the size and value limits at about the same length, some minutes; text made
    up to cost the most stays within about 170 MB while it is read. */
class Recording
{
public:
    static constexpr std::size_t maxFileBytes = std::size_t(64) << 20;
    static constexpr std::size_t maxValues = 8000000;
    static constexpr std::size_t maxFrameBytes = std::size_t(1) << 20;
    static constexpr std::size_t maxFrames = 1000000;
    static constexpr std::size_t maxStoredBytes = std::size_t(64) << 20;

    /** Loads a recording file; on failure returns null and sets error. */
    static std::shared_ptr<const Recording> load(const std::string& path, std::string& error);
    /** Reads a recording from JSON text; on failure returns null and sets error. */
    static std::shared_ptr<const Recording> fromJson(std::string_view json, std::string& error);

    int frameCount() const noexcept { return static_cast<int>(frames.size()); }
    /** Writes the records of one frame as stored in the file (index 0 to
        frameCount - 1) into out; an index outside leaves out empty. */
    void copyFrame(int index, FrameData& out) const noexcept;
    /** The records of one frame, as copyFrame() writes them. */
    FrameData frameRecords(int index) const noexcept;
    /** The timestamp of one frame (0 for an index outside). */
    std::int64_t frameTimestamp(int index) const noexcept;
    /** True for the packed layout. */
    bool isPacked() const noexcept { return packed; }
    /** True when the frames carry the service's own gestures. */
    bool hasGestures() const noexcept { return gestures; }
    /** Microseconds from the first to the last frame (0 when the last is not later). */
    std::int64_t duration() const noexcept;
    /** Bytes the kept frames take. */
    std::size_t storedBytes() const noexcept;

private:
    class Reader;

    /** One frame: its own fields and where its records lie in the shared lists. */
    struct StoredFrame
    {
        std::int64_t id = 0;
        std::int64_t timestamp = 0;
        float currentFramesPerSecond = 0.0f;
        std::uint32_t firstHand = 0, firstPointable = 0, firstGesture = 0;
        std::uint8_t handCount = 0, pointableCount = 0, gestureCount = 0;
        bool hasGestures = false;
    };

    Recording() = default;
    void store(const FrameData& frame);

    // Deques grow in blocks: no list is ever copied to grow, so reading never
    // holds a list twice.
    std::deque<StoredFrame> frames;
    std::deque<FrameData::HandRecord> handRecords;
    std::deque<FrameData::PointableRecord> pointableRecords;
    std::deque<FrameData::GestureRecord> gestureRecords;
    bool packed = false;
    bool gestures = false;
};

} // namespace Leap
