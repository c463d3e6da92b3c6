/*
 * Turns one JSON tracking frame into FrameData. parse copies the text into a reused padded buffer,
 * simdjson builds a DOM from it, and parseElement walks the frame's keys. The hands, pointables
 * and gestures arrays go through readRecords with a field reader for each record type, and each
 * finished record is checked by isPlausible and dropped if it fails. A value of the wrong type
 * refuses the whole frame with a message naming the key, while unknown keys are ignored. Last,
 * completeRecords corrects finger lengths and widths and infers extension where the source gave
 * none.
 */
#include "tracking/leap/FrameParser.h"

#include "tracking/leap/FrameTime.h"
#include "tracking/leap/Gesture.h"

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace Leap
{

using simdjson::dom::element;

// Kept behind a pointer and reused across calls, so simdjson's buffers and the padded copy grow
// once instead of being allocated for each message.
struct FrameParser::State
{
    simdjson::dom::parser parser;
    std::vector<char> buffer;
};

namespace
{
bool fail(std::string& error, std::string_view key, const char* what)
{
    // Messages read like "\"id\": expected an integer"; returning false lets callers write return
    // fail(...).
    error.assign("\"");
    error.append(key);
    error.append("\": ");
    error.append(what);
    return false;
}

/** Beyond a float's range a value counts as infinite, which the records'
    plausibility check then refuses. */
float toFloat(double number) noexcept
{
    // For example, 1e39 exceeds float's largest value of about 3.4e38 and becomes infinity rather
    // than an out-of-range conversion.
    constexpr double largest = std::numeric_limits<float>::max();
    return std::fabs(number) <= largest ? static_cast<float>(number)
                                        : std::numeric_limits<float>::infinity();
}

bool readFloat(std::string_view key, const element& value, float& out, std::string& error)
{
    double number = 0.0;
    if (value.get_double().get(number) != simdjson::SUCCESS)
        return fail(error, key, "expected a number");
    out = toFloat(number);
    return true;
}

bool readInt64(std::string_view key, const element& value, std::int64_t& out, std::string& error)
{
    // Integers are tried first; a double with no fraction, such as 5.0 or 1e6, is also accepted.
    if (value.get_int64().get(out) == simdjson::SUCCESS)
        return true;
    double number = 0.0;
    // The bound keeps the cast below the int64 limit of about 9.22e18, so a value such as 1e19 is
    // refused instead of being converted.
    if (value.get_double().get(number) == simdjson::SUCCESS && std::isfinite(number) &&
        std::floor(number) == number && std::fabs(number) < 9.0e18)
    {
        out = static_cast<std::int64_t>(number);
        return true;
    }
    return fail(error, key, "expected an integer");
}

/** A frame id, timestamp or duration: an integer in the range a service counts in. */
bool readTime(std::string_view key, const element& value, std::int64_t& out, std::string& error)
{
    std::int64_t wide = 0;
    if (!readInt64(key, value, wide, error))
        return false;
    if (!FrameTime::isValid(wide))
        return fail(error, key, "out of range");
    out = wide;
    return true;
}

bool readInt32(std::string_view key, const element& value, std::int32_t& out, std::string& error)
{
    std::int64_t wide = 0;
    if (!readInt64(key, value, wide, error))
        return false;
    // A value such as 3000000000 fits in int64 but is refused here.
    if (wide < INT32_MIN || wide > INT32_MAX)
        return fail(error, key, "integer out of range");
    out = static_cast<std::int32_t>(wide);
    return true;
}

bool readBool(std::string_view key, const element& value, bool& out, std::string& error)
{
    if (value.get_bool().get(out) != simdjson::SUCCESS)
        return fail(error, key, "expected true or false");
    return true;
}

bool readVector(std::string_view key, const element& value, Vector& out, std::string& error)
{
    simdjson::dom::array items;
    double xyz[3] = {};
    std::size_t n = 0;
    // The size is checked first, so the loop writes at most three entries of xyz.
    if (value.get_array().get(items) != simdjson::SUCCESS || items.size() != 3)
        return fail(error, key, "expected an array of three numbers");
    for (element item : items)
        if (item.get_double().get(xyz[n++]) != simdjson::SUCCESS)
            return fail(error, key, "expected an array of three numbers");
    out = {toFloat(xyz[0]), toFloat(xyz[1]), toFloat(xyz[2])};
    return true;
}

template <std::size_t N>
bool readIds(std::string_view key, const element& value, FixedList<std::int32_t, N>& out,
             std::string& error)
{
    simdjson::dom::array items;
    if (value.get_array().get(items) != simdjson::SUCCESS)
        return fail(error, key, "expected an array of ids");
    // An array replaces any ids read before rather than appending to them.
    out.clear();
    for (element item : items)
    {
        std::int32_t id = 0;
        if (!readInt32(key, item, id, error))
            return false;
        out.push_back(id); // ids beyond the capacity are dropped
    }
    return true;
}

bool readJoint(std::string_view key, const element& value, FrameData::PointableRecord& record,
               Vector& out, std::uint8_t bit, std::string& error)
{
    if (!readVector(key, value, out, error))
        return false;
    // The bit is set only after the vector reads successfully, so hasAllJoints reflects the joints
    // actually given.
    record.joints = static_cast<std::uint8_t>(record.joints | bit);
    return true;
}

bool readString(std::string_view key, const element& value, std::string_view& out,
                std::string& error)
{
    // The view refers into the parser's document, so it is used at once and never kept.
    if (value.get_string().get(out) != simdjson::SUCCESS)
        return fail(error, key, "expected a string");
    return true;
}

int gestureTypeFor(std::string_view name) noexcept
{
    // An unknown name gives TYPE_INVALID, which isPlausible then refuses, dropping the gesture.
    if (name == "swipe")
        return Gesture::TYPE_SWIPE;
    if (name == "circle")
        return Gesture::TYPE_CIRCLE;
    if (name == "keyTap")
        return Gesture::TYPE_KEY_TAP;
    if (name == "screenTap")
        return Gesture::TYPE_SCREEN_TAP;
    return Gesture::TYPE_INVALID;
}

int gestureStateFor(std::string_view name) noexcept
{
    if (name == "start")
        return Gesture::STATE_START;
    if (name == "update")
        return Gesture::STATE_UPDATE;
    if (name == "stop")
        return Gesture::STATE_STOP;
    return Gesture::STATE_INVALID;
}

/** Reads an array of objects into a list of records, one reader call per field.
    A record that is not plausible is left out before the list's capacity counts. */
template <typename List, typename ReadField>
bool readRecords(std::string_view key, const element& value, List& list, ReadField readField,
                 std::string& error)
{
    simdjson::dom::array items;
    if (value.get_array().get(items) != simdjson::SUCCESS)
        return fail(error, key, "expected an array");
    for (element item : items)
    {
        simdjson::dom::object fields;
        if (item.get_object().get(fields) != simdjson::SUCCESS)
            return fail(error, key, "expected an array of objects");
        // The record is added before its fields are read so the readers write in place; a full
        // list ends the loop, dropping the remaining entries without checking them.
        auto* record = list.add();
        if (record == nullptr)
            break; // more than a frame can hold: the rest is dropped
        bool hasId = false;
        for (auto field : fields)
        {
            // Any field error refuses the whole frame, not just this record.
            if (!readField(field.key, field.value, *record, error))
                return false;
            hasId = hasId || field.key == "id";
        }
        // An entry must carry an id key; a missing one refuses the frame, while a negative id only
        // drops the record through isPlausible.
        if (!hasId)
            return fail(error, key, "an entry has no id");
        // Checked only after all fields are read, since fields can arrive in any order.
        if (!FrameParser::isPlausible(*record))
            list.pop_back();
    }
    return true;
}

bool isFinite(float value) noexcept
{
    return std::isfinite(value);
}

bool isFinite(const Vector& v) noexcept
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/** No longer than limit; false for anything not finite (whose square is
    infinite or not a number, as is the square of anything too large). */
bool isWithin(const Vector& v, float limit) noexcept
{
    return v.magnitudeSquared() <= limit * limit;
}

bool isPosition(const Vector& v) noexcept
{
    return isWithin(v, FrameParser::maxDistance);
}

bool isDirection(const Vector& v) noexcept
{
    return isWithin(v, FrameParser::maxDirectionLength);
}
} // namespace

FrameParser::FrameParser()
    : state(std::make_unique<State>())
{
}

FrameParser::~FrameParser() = default;

bool FrameParser::readFrameField(std::string_view key, const element& value, FrameData& out,
                                 std::string& error)
{
    // Keys other than those listed are accepted and ignored.
    if (key == "hands")
        return readRecords(key, value, out.hands, readHandField, error);
    if (key == "pointables")
        return readRecords(key, value, out.pointables, readPointableField, error);
    if (key == "gestures")
    {
        // Set as soon as the key appears, even for an empty array, so an empty gestures list still
        // counts as the frame's own.
        out.hasGestures = true;
        return readRecords(key, value, out.gestures, readGestureField, error);
    }
    if (key == "id")
        return readTime(key, value, out.id, error);
    if (key == "timestamp")
        return readTime(key, value, out.timestamp, error);
    if (key == "currentFrameRate")
    {
        if (!readFloat(key, value, out.currentFramesPerSecond, error))
            return false;
        // toFloat turns an overflowing rate into infinity; the rate then becomes 0 instead of
        // refusing the frame.
        if (!isFinite(out.currentFramesPerSecond))
            out.currentFramesPerSecond = 0.0f; // unknown
        return true;
    }
    return true;
}

bool FrameParser::readHandField(std::string_view key, const element& value,
                                FrameData::HandRecord& out, std::string& error)
{
    // Dispatching on the first letter cuts string comparisons per field; an empty key goes to
    // default and is ignored.
    switch (key.empty() ? 0 : key[0])
    {
    case 'c':
        if (key == "confidence")
        {
            // Set before the read; if the read fails, the whole frame is refused anyway.
            out.hasConfidence = true;
            return readFloat(key, value, out.confidence, error);
        }
        break;
    case 'd':
        if (key == "direction")
            return readVector(key, value, out.direction, error);
        break;
    case 'g':
        if (key == "grabStrength")
            return readFloat(key, value, out.grabStrength, error);
        break;
    case 'i':
        if (key == "id")
            return readInt32(key, value, out.id, error);
        break;
    case 'p':
        if (key == "palmPosition")
            return readVector(key, value, out.palmPosition, error);
        if (key == "palmNormal")
            return readVector(key, value, out.palmNormal, error);
        if (key == "palmVelocity")
        {
            out.hasPalmVelocity = true;
            return readVector(key, value, out.palmVelocity, error);
        }
        if (key == "pinchStrength")
            return readFloat(key, value, out.pinchStrength, error);
        if (key == "palmWidth")
            return readFloat(key, value, out.palmWidth, error);
        break;
    case 's':
        if (key == "stabilizedPalmPosition")
        {
            out.hasStabilizedPosition = true;
            return readVector(key, value, out.stabilizedPalmPosition, error);
        }
        if (key == "sphereCenter")
            return readVector(key, value, out.sphereCenter, error);
        if (key == "sphereRadius")
            return readFloat(key, value, out.sphereRadius, error);
        break;
    case 't':
        if (key == "timeVisible")
            return readFloat(key, value, out.timeVisible, error);
        if (key == "type")
        {
            std::string_view side;
            if (!readString(key, value, side, error))
                return false;
            // Any string other than "left", including an unknown one, gives a right hand.
            out.isLeft = side == "left";
            return true;
        }
        break;
    default:
        break;
    }
    return true;
}

bool FrameParser::readPointableField(std::string_view key, const element& value,
                                     FrameData::PointableRecord& out, std::string& error)
{
    switch (key.empty() ? 0 : key[0])
    {
    case 'd':
        if (key == "direction")
            return readVector(key, value, out.direction, error);
        if (key == "dipPosition")
            return readJoint(key, value, out, out.dipPosition, FrameData::PointableRecord::jointDip,
                             error);
        break;
    case 'e':
        if (key == "extended")
        {
            out.hasExtended = true;
            return readBool(key, value, out.extended, error);
        }
        break;
    case 'h':
        if (key == "handId")
            return readInt32(key, value, out.handId, error);
        break;
    case 'i':
        if (key == "id")
            return readInt32(key, value, out.id, error);
        break;
    case 'l':
        if (key == "length")
            return readFloat(key, value, out.length, error);
        break;
    case 'm':
        if (key == "mcpPosition")
            return readJoint(key, value, out, out.mcpPosition, FrameData::PointableRecord::jointMcp,
                             error);
        break;
    case 'p':
        if (key == "pipPosition")
            return readJoint(key, value, out, out.pipPosition, FrameData::PointableRecord::jointPip,
                             error);
        break;
    case 's':
        if (key == "stabilizedTipPosition")
        {
            out.hasStabilizedPosition = true;
            return readVector(key, value, out.stabilizedTipPosition, error);
        }
        break;
    case 't':
        if (key == "tipPosition")
            return readVector(key, value, out.tipPosition, error);
        if (key == "tipVelocity")
        {
            out.hasTipVelocity = true;
            return readVector(key, value, out.tipVelocity, error);
        }
        if (key == "timeVisible")
            return readFloat(key, value, out.timeVisible, error);
        if (key == "tool")
            return readBool(key, value, out.tool, error);
        if (key == "type")
        {
            std::int32_t type = -1;
            if (!readInt32(key, value, type, error))
                return false;
            // Types outside 0 to 4 are stored as -1 (not known) rather than refusing the frame.
            out.fingerType = type >= 0 && type <= 4 ? static_cast<std::int8_t>(type) : -1;
            return true;
        }
        break;
    case 'w':
        if (key == "width")
            return readFloat(key, value, out.width, error);
        break;
    default:
        break;
    }
    return true;
}

bool FrameParser::readGestureField(std::string_view key, const element& value,
                                   FrameData::GestureRecord& out, std::string& error)
{
    std::string_view name;
    // A plain chain of comparisons; unknown keys are ignored.
    if (key == "id")
        return readInt32(key, value, out.id, error);
    if (key == "type")
    {
        if (!readString(key, value, name, error))
            return false;
        out.type = gestureTypeFor(name);
        return true;
    }
    if (key == "state")
    {
        if (!readString(key, value, name, error))
            return false;
        out.state = gestureStateFor(name);
        return true;
    }
    if (key == "duration")
        return readTime(key, value, out.duration, error);
    if (key == "handIds")
        return readIds(key, value, out.handIds, error);
    if (key == "pointableIds")
        return readIds(key, value, out.pointableIds, error);
    if (key == "direction")
        return readVector(key, value, out.direction, error);
    if (key == "position")
        return readVector(key, value, out.position, error);
    if (key == "startPosition")
        return readVector(key, value, out.startPosition, error);
    if (key == "normal")
        return readVector(key, value, out.normal, error);
    if (key == "center")
        return readVector(key, value, out.center, error);
    if (key == "speed")
        return readFloat(key, value, out.speed, error);
    if (key == "radius")
        return readFloat(key, value, out.radius, error);
    if (key == "progress")
        return readFloat(key, value, out.progress, error);
    return true;
}

float FrameParser::jointLength(const FrameData::PointableRecord& p) noexcept
{
    // Without all three joints the length can't be checked, and 0 tells completeRecords to keep
    // the given one.
    if (!p.hasAllJoints())
        return 0.0f;
    // Example: bones of 40, 25 and 20 mm give 20 + 25 + 20 = 65 mm for a finger, and 45 mm for a
    // thumb (fingerType 0).
    const float proximal = p.mcpPosition.distanceTo(p.pipPosition);
    const float intermediate = p.pipPosition.distanceTo(p.dipPosition);
    const float distal = p.dipPosition.distanceTo(p.tipPosition);
    // The length of the part that stands free of the palm. A finger leaves the
    // palm about halfway along its first bone, where the web between the fingers
    // ends. The thumb's first bone in this skeleton is its metacarpal, which lies
    // in the palm, so the thumb counts from its second bone on.
    return (p.fingerType == 0 ? 0.0f : 0.5f * proximal) + intermediate + distal;
}

void FrameParser::completeRecords(FrameData& frame) noexcept
{
    for (auto& p : frame.pointables)
    {
        // A length that disagrees with the finger's own joints by half or more is
        // not the finger's (some sources put a bone's width there).
        const float fromJoints = jointLength(p);
        // The given length is kept only strictly between two thirds and one and a half times the
        // joint length. For 60 mm from joints, lengths above 40 and below 90 stay, and 30 or 95
        // becomes 60.
        if (fromJoints > 0.0f &&
            !(p.length > fromJoints * (2.0f / 3.0f) && p.length < fromJoints * 1.5f))
            p.length = fromJoints;

        // Likewise a width far from what the palm suggests: four fingers side by
        // side, with the gaps between them, span the palm.
        const auto* hand = frame.findHand(p.handId);
        // The hand found here is reused for the extension guess below; with no matching hand, or a
        // palm width of 0, the width stays as given.
        if (hand != nullptr && hand->palmWidth > 0.0f)
        {
            // A fifth of the palm width: for an 85 mm palm, 17 mm is expected, and widths strictly
            // between 8.5 and 34 mm are kept.
            const float expected = hand->palmWidth * 0.2f;
            if (!(p.width > expected * 0.5f && p.width < expected * 2.0f))
                p.width = expected;
        }

        // A source's own extended flag is kept. Otherwise, for a 60 mm finger, a tip more than 72
        // mm from the palm centre counts as extended, and so does any finger whose hand is not in
        // the frame.
        if (p.hasExtended)
            continue;
        // A straight finger's tip lies further from the palm centre than its own
        // length; a curled one's much nearer.
        p.extended =
            hand == nullptr || p.tipPosition.distanceTo(hand->palmPosition) > p.length * 1.2f;
    }
}

bool FrameParser::isPlausible(const FrameData::HandRecord& h) noexcept
{
    // The id check refuses records whose id stayed at the default -1 or was sent negative;
    // positions and directions are bounded, and other values only need to be finite.
    return h.id >= 0 && isPosition(h.palmPosition) && isPosition(h.stabilizedPalmPosition) &&
           isDirection(h.direction) && isDirection(h.palmNormal) && isFinite(h.palmVelocity) &&
           isFinite(h.sphereCenter) && isFinite(h.sphereRadius) && isFinite(h.timeVisible) &&
           isFinite(h.confidence) && isFinite(h.grabStrength) && isFinite(h.pinchStrength) &&
           isFinite(h.palmWidth);
}

bool FrameParser::isPlausible(const FrameData::PointableRecord& p) noexcept
{
    return p.id >= 0 && isPosition(p.tipPosition) && isPosition(p.stabilizedTipPosition) &&
           isDirection(p.direction) && isFinite(p.tipVelocity) && isFinite(p.length) &&
           isFinite(p.width) && isFinite(p.timeVisible) && isPosition(p.mcpPosition) &&
           isPosition(p.pipPosition) && isPosition(p.dipPosition);
}

bool FrameParser::isPlausible(const FrameData::GestureRecord& g) noexcept
{
    // Type and state strings that are not known were mapped to the invalid codes, which these
    // checks refuse.
    const bool knownType = g.type == Gesture::TYPE_SWIPE || g.type == Gesture::TYPE_CIRCLE ||
                           g.type == Gesture::TYPE_KEY_TAP || g.type == Gesture::TYPE_SCREEN_TAP;
    const bool knownState = g.state == Gesture::STATE_START || g.state == Gesture::STATE_UPDATE ||
                            g.state == Gesture::STATE_STOP;
    return g.id >= 0 && knownType && knownState && isPosition(g.position) &&
           isPosition(g.startPosition) && isPosition(g.center) && isDirection(g.direction) &&
           isDirection(g.normal) && isFinite(g.speed) && isFinite(g.radius) && isFinite(g.progress);
}

bool FrameParser::parseElement(const element& frame, FrameData& out, std::string& error)
{
    // Cleared first so nothing from an earlier frame carries over into this one.
    out.clear();
    simdjson::dom::object fields;
    if (frame.get_object().get(fields) != simdjson::SUCCESS)
    {
        error = "a frame must be a JSON object";
        return false;
    }
    // Both keys are required; they are checked after the loop because fields arrive in any order,
    // and a repeated key keeps the last value read.
    bool hasId = false;
    bool hasTimestamp = false;
    for (auto field : fields)
    {
        if (!readFrameField(field.key, field.value, out, error))
            return false;
        hasId = hasId || field.key == "id";
        hasTimestamp = hasTimestamp || field.key == "timestamp";
    }
    if (!hasId || !hasTimestamp)
    {
        error = "a frame needs an id and a timestamp";
        return false;
    }
    // Completion waits until every field is read because pointables can come before the hands they
    // refer to.
    completeRecords(out);
    return true;
}

bool FrameParser::parseDocument(std::string_view json, element& root)
{
    // simdjson reads a little past the end of its input; copying into our own
    // padded buffer avoids a fresh allocation for every message.
    auto& buffer = state->buffer;
    // Example: a 500-byte message needs 500 + SIMDJSON_PADDING bytes; the buffer only ever grows.
    const std::size_t needed = json.size() + simdjson::SIMDJSON_PADDING;
    if (buffer.size() < needed)
        buffer.resize(needed);
    if (!json.empty())
        std::memcpy(buffer.data(), json.data(), json.size());
    // Zeroing the padding keeps bytes left from a longer earlier message out of the area simdjson
    // may read past the end.
    std::memset(buffer.data() + json.size(), 0, simdjson::SIMDJSON_PADDING);

    // The last argument tells simdjson not to make its own padded copy, relying on the padding
    // written above.
    const auto code = state->parser.parse(buffer.data(), json.size(), false).get(root);
    if (code != simdjson::SUCCESS)
    {
        error = std::string("not valid JSON: ") + simdjson::error_message(code);
        return false;
    }
    return true;
}

bool FrameParser::parse(std::string_view json, FrameData& out)
{
    element root;
    if (!parseDocument(json, root))
    {
        // Cleared so a caller never sees the previous frame's records after invalid JSON; the
        // error text was already set in parseDocument.
        out.clear();
        return false;
    }
    // parseElement sets the error text itself when it fails.
    return parseElement(root, out, error);
}

} // namespace Leap
