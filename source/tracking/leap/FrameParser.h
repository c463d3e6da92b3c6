#pragma once

#include "tracking/leap/FrameData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace simdjson::dom
{
class element;
}

namespace Leap
{

/** Reads the tracking service's frame JSON (protocol version 6) straight into
    frame records. Keeps its buffers between calls, so parsing a stream of frames
    allocates nothing once warmed up. Unknown keys are skipped; a frame without
    an id or timestamp, or with a value of the wrong kind, is refused with an
    error message. Lists longer than a frame can hold are cut off. */
class FrameParser
{
public:
    FrameParser();
    ~FrameParser();

    /** Parses one frame's JSON text into out (which is cleared first). */
    bool parse(std::string_view json, FrameData& out);

    /** Parses an already parsed frame object (as found in a recording). */
    static bool parseElement(const simdjson::dom::element& frame, FrameData& out,
                             std::string& error);

    /** Readers of single fields, shared with the packed recording layout. Each
        returns false (with a message) when the value has the wrong kind; unknown
        keys are accepted and ignored. */
    static bool readFrameField(std::string_view key, const simdjson::dom::element& value,
                               FrameData& out, std::string& error);
    static bool readHandField(std::string_view key, const simdjson::dom::element& value,
                              FrameData::HandRecord& out, std::string& error);
    static bool readPointableField(std::string_view key, const simdjson::dom::element& value,
                                   FrameData::PointableRecord& out, std::string& error);
    static bool readGestureField(std::string_view key, const simdjson::dom::element& value,
                                 FrameData::GestureRecord& out, std::string& error);

    /** Fills in what a frame's records lack after reading: a pointable without an
        extended flag counts as extended when its tip lies well away from the palm. */
    static void completeRecords(FrameData& frame) noexcept;

    /** Why the last parse() failed. */
    const std::string& lastError() const noexcept { return error; }

private:
    struct State;
    std::unique_ptr<State> state;
    std::string error;
};

} // namespace Leap
