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
    an id or timestamp, with a value of the wrong kind, or with an id, timestamp
    or duration no service produces (see FrameTime) is refused with an error
    message. Records that fail isPlausible() are left out as they are read, and
    so are gestures of unknown types or states; lists longer than a frame can
    hold are then cut off. */
class FrameParser
{
public:
    FrameParser();
    ~FrameParser();

    /** Parses one frame's JSON text into out (which is cleared first). */
    bool parse(std::string_view json, FrameData& out);

    /** Parses any JSON text into root, which stays valid until the next call of
        parse() or parseDocument() on this parser. */
    bool parseDocument(std::string_view json, simdjson::dom::element& root);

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

    /** Mends what a frame's records lack or carry wrongly, from the frame alone:
        - a finger whose length disagrees with its joints by half or more (or has
          none) gets the length of its joints (jointLength);
        - a finger whose width is less than half or more than twice a fifth of
          its palm's width gets that fifth (when the palm's width is known);
        - a pointable without an extended flag counts as extended when its tip
          lies well away from the palm.
        What needs earlier frames (time visible, velocities, stabilised positions)
        is the frame preparer's part. */
    static void completeRecords(FrameData& frame) noexcept;

    /** How long a finger is, from its joints: from halfway along the first bone
        past the knuckle to the tip (for the thumb, from its second bone on);
        0 when the joints are not all known. */
    static float jointLength(const FrameData::PointableRecord& pointable) noexcept;

    /** What of a frame may reach the trackers. A hand, pointable or gesture is
        kept only when
        - its id is not negative (-1 stands for "none" throughout),
        - every number it carries is finite,
        - every position (palm, tip, gesture position, start and centre) lies
          within maxDistance of the controller,
        - every direction and normal is no longer than maxDirectionLength (unit
          vectors, or zero where the service sent none),
        - and, for a gesture, its type and state are ones we know.
        Anything else is what a broken or hostile sender makes up; the frame goes
        on without that record, so its hand or pointable is invalid. */
    static bool isPlausible(const FrameData::HandRecord& hand) noexcept;
    static bool isPlausible(const FrameData::PointableRecord& pointable) noexcept;
    static bool isPlausible(const FrameData::GestureRecord& gesture) noexcept;

    /** One metre, in millimetres: far beyond where a controller sees anything. */
    static constexpr float maxDistance = 1000.0f;
    static constexpr float maxDirectionLength = 2.0f;

    /** Why the last parse() failed. */
    const std::string& lastError() const noexcept { return error; }

private:
    struct State;
    std::unique_ptr<State> state;
    std::string error;
};

} // namespace Leap
