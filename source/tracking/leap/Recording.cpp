/*
 * Reads a recording's JSON into compact storage and expands frames from it on request. load and
 * fromJson check the size, then a Reader walks the text with simdjson's on-demand parser. A first
 * pass finds the metadata's formatVersion, and a second reads the frames array, taking each
 * element's raw text and building a tree for that element alone. Whole frames go to the frame
 * parser, while packed ones are decoded through the layout read from frames[0]. store appends each
 * frame's records to shared lists, and copyFrame rebuilds a FrameData from a frame's offsets and
 * counts.
 */
#include "tracking/leap/Recording.h"

#include "tracking/leap/Elapsed.h"
#include "tracking/leap/FrameParser.h"

#include <simdjson.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace Leap
{

using simdjson::dom::element;

namespace
{
/** Where the value at one index of a packed frame goes. */
struct PackedSlot
{
    // frameField is one field of the frame, and handList and pointableList are record lists
    // written as arrays of values. ignored is any other layout entry, whose value is skipped.
    enum Kind
    {
        frameField,
        handList,
        pointableList,
        ignored
    };
    Kind kind = ignored;
    std::string key;               // frameField
    std::vector<std::string> keys; // handList, pointableList: the inner key order
};

// Appends to keys rather than replacing them. The outer array must hold exactly one inner array,
// and an entry that is not a string refuses the whole list. For example, [["id","type"]] gives the
// keys id, type.
bool readKeyList(const element& value, std::vector<std::string>& keys)
{
    // {"hands": [[keys...]]}: one array holding the key order of each record.
    simdjson::dom::array outer;
    if (value.get_array().get(outer) != simdjson::SUCCESS || outer.size() != 1)
        return false;
    simdjson::dom::array inner;
    if (outer.at(0).get_array().get(inner) != simdjson::SUCCESS)
        return false;
    for (element key : inner)
    {
        std::string_view name;
        if (key.get_string().get(name) != simdjson::SUCCESS)
            return false;
        keys.emplace_back(name);
    }
    return true;
}

// Each layout item becomes one slot, in order, so slot i matches value i of every packed frame. A
// string is a frame field, and an object with the single key "hands" or "pointables" is a record
// list.
bool readLayout(const element& layoutElement, std::vector<PackedSlot>& layout, std::string& error)
{
    simdjson::dom::array items;
    if (layoutElement.get_array().get(items) != simdjson::SUCCESS)
    {
        error = "the packed layout (frames[0]) must be an array";
        return false;
    }
    for (element item : items)
    {
        PackedSlot slot;
        std::string_view name;
        simdjson::dom::object nested;
        if (item.get_string().get(name) == simdjson::SUCCESS)
        {
            slot.kind = PackedSlot::frameField;
            slot.key = std::string(name);
        }
        else if (item.get_object().get(nested) == simdjson::SUCCESS && nested.size() == 1)
        {
            const auto field = *nested.begin();
            // An object with one key of another name, or with several keys, stays an ignored slot
            // rather than an error.
            if (field.key == "hands" || field.key == "pointables")
            {
                slot.kind = field.key == "hands" ? PackedSlot::handList : PackedSlot::pointableList;
                if (!readKeyList(field.value, slot.keys))
                {
                    error = "the packed layout's key list for \"" + std::string(field.key) +
                            "\" is malformed";
                    return false;
                }
            }
        }
        // Ignored slots are kept too, so that later slots stay aligned with their values'
        // positions.
        layout.push_back(std::move(slot));
    }
    return true;
}

// Each record is an array whose values are matched to keys by position. Values beyond the key list
// are skipped, and keys with no value are not read for that record.
template <typename List, typename ReadField>
bool readPackedRecords(const element& value, const std::vector<std::string>& keys, List& list,
                       ReadField readField, std::string& error)
{
    simdjson::dom::array records;
    if (value.get_array().get(records) != simdjson::SUCCESS)
    {
        error = "a packed record list must be an array";
        return false;
    }
    for (element recordElement : records)
    {
        simdjson::dom::array values;
        if (recordElement.get_array().get(values) != simdjson::SUCCESS)
        {
            error = "a packed record must be an array";
            return false;
        }
        auto* record = list.add();
        // A null from add ends this list early without error; the remaining records are not read.
        if (record == nullptr)
            break;
        std::size_t index = 0;
        for (element fieldValue : values)
        {
            if (index < keys.size() && !readField(keys[index], fieldValue, *record, error))
                return false;
            ++index;
        }
        // pop_back removes the record just added, so the list keeps only plausible records.
        if (!FrameParser::isPlausible(*record))
            list.pop_back();
    }
    return true;
}

bool readPackedFrame(const element& frameElement, const std::vector<PackedSlot>& layout,
                     FrameData& out, std::string& error)
{
    // Cleared first, so nothing of the previous frame read into out remains.
    out.clear();
    simdjson::dom::array values;
    if (frameElement.get_array().get(values) != simdjson::SUCCESS)
    {
        error = "a packed frame must be an array";
        return false;
    }
    bool hasId = false;
    bool hasTimestamp = false;
    std::size_t index = 0;
    for (element value : values)
    {
        // Values beyond the layout have no slot and are not read; for example, a 5-slot layout
        // reads only a frame's first 5 values. A frame with fewer values leaves the later slots
        // unread.
        if (index >= layout.size())
            break;
        const auto& slot = layout[index++];
        bool ok = true;
        switch (slot.kind)
        {
        case PackedSlot::frameField:
            ok = FrameParser::readFrameField(slot.key, value, out, error);
            // A failed read returns below before these flags matter, so an id or timestamp counts
            // only once read successfully.
            hasId = hasId || slot.key == "id";
            hasTimestamp = hasTimestamp || slot.key == "timestamp";
            break;
        case PackedSlot::handList:
            ok = readPackedRecords(value, slot.keys, out.hands, FrameParser::readHandField, error);
            break;
        case PackedSlot::pointableList:
            ok = readPackedRecords(value, slot.keys, out.pointables,
                                   FrameParser::readPointableField, error);
            break;
        case PackedSlot::ignored:
            break;
        }
        if (!ok)
            return false;
    }
    // A layout without an id or timestamp slot, or a frame too short to reach them, fails here for
    // every frame.
    if (!hasId || !hasTimestamp)
    {
        error = "a packed frame needs an id and a timestamp";
        return false;
    }
    // Runs only after every slot was read, so it sees the whole frame.
    FrameParser::completeRecords(out);
    return true;
}
} // namespace

/** Reads a recording's text one frame at a time. The file as a whole is only
    indexed, never turned into a tree; each frame is parsed on its own by the frame
    parser, so that reading costs the file's size and one frame's tree besides
    what is kept. */
class Recording::Reader
{
public:
    // name is held by reference, so the string passed must outlive the Reader; load and fromJson
    // both keep theirs for the whole read.
    Reader(Recording& target, const std::string& fileName)
        : recording(target)
        , name(fileName)
    {
    }

    bool read(const simdjson::padded_string& text, std::string& error)
    {
        // Checked before iterate builds the index, so the index's size is bounded by the text's
        // count rather than by whatever the text holds.
        if (countValues(text) > maxValues)
            return fail(name + " holds more than " + std::to_string(maxValues) +
                            " values, the most a recording may have",
                        error);
        namespace od = simdjson::ondemand;
        od::parser indexer;
        od::document document;
        if (const auto code = indexer.iterate(text).get(document))
            return invalidJson(code, error);

        // The metadata may follow the frames, so it is looked up first.
        double formatVersion = 1.0;
        bool hasFrames = false;
        // Pass 0 reads only the metadata and pass 1 only the frames, so the version is known
        // whichever key comes first. rewind restarts the iteration at the root for each pass.
        for (int pass = 0; pass < 2; ++pass)
        {
            document.rewind();
            od::object root;
            // A root that is not an object is reported as lacking frames; any other error as
            // invalid JSON.
            if (const auto code = document.get_object().get(root))
                return code == simdjson::INCORRECT_TYPE ? needsFrames(error)
                                                        : invalidJson(code, error);
            // seen makes only the first "metadata" key count in pass 0 and the first "frames" key
            // in pass 1; later duplicates are skipped.
            bool seen = false;
            for (auto entry : root)
            {
                od::field field;
                std::string_view key;
                if (auto code = std::move(entry).get(field))
                    return invalidJson(code, error);
                if (auto code = field.unescaped_key().get(key))
                    return invalidJson(code, error);
                if (pass == 0 && key == "metadata" && !seen)
                {
                    seen = true;
                    if (const auto code = readFormatVersion(field.value(), formatVersion))
                        return invalidJson(code, error);
                }
                else if (pass == 1 && key == "frames" && !seen)
                {
                    seen = hasFrames = true;
                    // For example, formatVersion 2 or "2.0" gives packed frames, while 1, 0.1 or
                    // no version (the default 1.0) gives whole frames.
                    recording.packed = formatVersion >= 2.0;
                    if (!readFrames(field.value(), error))
                        return false;
                }
            }
        }
        if (!hasFrames)
            return needsFrames(error);
        // A location still available after both passes means text follows the root object, and
        // that is refused as trailing content.
        if (document.current_location().error() == simdjson::SUCCESS)
            return invalidJson(simdjson::TRAILING_CONTENT, error);
        return true;
    }

private:
    /** At most the number of values in a JSON text: every value but the first
        follows a ',', ':', '[' or '{'. Counting them bounds the index before it
        is built. */
    static std::size_t countValues(std::string_view text) noexcept
    {
        // Starts at 1 for the root value; for example, [1,2] counts 3: the array and its two
        // numbers. Characters inside strings count too, so text with many commas in its strings is
        // refused sooner than its values alone would require.
        std::size_t count = 1;
        for (const char c : text)
            count += c == ',' || c == ':' || c == '[' || c == '{' ? 1 : 0;
        return count;
    }

    static bool invalidJson(simdjson::error_code code, std::string& error)
    {
        error = std::string("not valid JSON: ") + simdjson::error_message(code);
        return false;
    }

    static bool needsFrames(std::string& error)
    {
        error = "a recording needs a \"frames\" array";
        return false;
    }

    /** A number, or a number written as text; anything else leaves the default. */
    static simdjson::error_code readFormatVersion(simdjson::ondemand::value metadata,
                                                  double& formatVersion)
    {
        namespace od = simdjson::ondemand;
        od::json_type type;
        if (const auto code = metadata.type().get(type))
            return code;
        // Metadata that is not an object leaves the default version without error.
        if (type != od::json_type::object)
            return simdjson::SUCCESS;
        od::object fields;
        if (const auto code = metadata.get_object().get(fields))
            return code;
        bool seen = false;
        for (auto entry : fields)
        {
            od::field field;
            std::string_view key;
            if (auto code = std::move(entry).get(field))
                return code;
            if (auto code = field.unescaped_key().get(key))
                return code;
            // Only the first formatVersion key counts. A version that is neither a number nor a
            // string, such as true or null, leaves the default.
            if (key != "formatVersion" || seen)
                continue;
            seen = true;
            od::value version = field.value();
            if (const auto code = version.type().get(type))
                return code;
            std::string_view text;
            if (type == od::json_type::number)
            {
                if (const auto code = version.get_double().get(formatVersion))
                    return code;
            }
            else if (type == od::json_type::string)
            {
                if (const auto code = version.get_string().get(text))
                    return code;
                // atof reads the leading number, so "2.0" gives 2, and text with no leading number
                // gives 0, which selects whole frames.
                formatVersion = std::atof(std::string(text).c_str());
            }
        }
        return simdjson::SUCCESS;
    }

    bool readFrames(simdjson::ondemand::value value, std::string& error)
    {
        namespace od = simdjson::ondemand;
        od::json_type type;
        if (const auto code = value.type().get(type))
            return invalidJson(code, error);
        od::array items;
        // A "frames" value that is not an array is reported as missing frames rather than as
        // invalid JSON.
        if (type != od::json_type::array || value.get_array().get(items) != simdjson::SUCCESS)
            return needsFrames(error);

        // Whole frames need no layout, so their first element is already a frame. Packed frames
        // take element 0 as the layout and skip it, so index 0 in messages is the first data
        // frame.
        bool layoutRead = !recording.packed;
        std::size_t index = 0;
        for (auto entry : items)
        {
            od::value item;
            std::string_view raw;
            if (auto code = std::move(entry).get(item))
                return invalidJson(code, error);
            if (auto code = rawText(item, raw))
                return invalidJson(code, error);

            if (!layoutRead)
            {
                layoutRead = true;
                simdjson::dom::element layoutElement;
                if (!parser.parseDocument(raw, layoutElement))
                    return fail(parser.lastError(), error);
                if (!readLayout(layoutElement, layout, error))
                    return false;
                continue;
            }

            const std::string where = "frame " + std::to_string(index) + ": ";
            // Checked before parsing, so no tree is built for an oversized element.
            if (raw.size() > maxFrameBytes)
                return fail(where + "larger than 1 MB, more than a frame can be", error);
            // The prefixed message is built before fail replaces error, so the frame's own message
            // is kept after the prefix.
            if (!readFrame(raw, error))
                return fail(where + error, error);
            // Checked before storing, so at most maxFrames frames are kept and the next one is
            // refused.
            if (recording.frames.size() == maxFrames)
                return fail(name + " holds more than " + std::to_string(maxFrames) +
                                " frames, the most a recording may have",
                            error);
            // frame is reused for every element; store copies its records into the recording's
            // lists.
            recording.store(frame);
            // Checked after storing, so the kept records may exceed the limit by one frame's worth
            // before the file is refused.
            if (recording.storedBytes() > maxStoredBytes)
                return fail(name + " holds more hands, fingers and gestures than a recording "
                                   "may (64 MB once read)",
                            error);
            ++index;
        }
        return true;
    }

    /** The text of one element of the frames array, whatever its kind. */
    static simdjson::error_code rawText(simdjson::ondemand::value& item, std::string_view& raw)
    {
        namespace od = simdjson::ondemand;
        od::json_type type;
        if (const auto code = item.type().get(type))
            return code;
        // Objects and arrays are taken whole through raw_json; any other value yields just its own
        // token.
        if (type == od::json_type::object)
        {
            od::object object;
            if (const auto code = item.get_object().get(object))
                return code;
            return object.raw_json().get(raw);
        }
        if (type == od::json_type::array)
        {
            od::array array;
            if (const auto code = item.get_array().get(array))
                return code;
            return array.raw_json().get(raw);
        }
        raw = item.raw_json_token();
        return simdjson::SUCCESS;
    }

    bool readFrame(std::string_view raw, std::string& error)
    {
        // Whole frames are parsed and checked by the frame parser directly into frame. Packed
        // frames are parsed into a tree and then decoded through the layout.
        if (!recording.packed)
        {
            if (parser.parse(raw, frame))
                return true;
            error = parser.lastError();
            return false;
        }
        simdjson::dom::element element;
        if (!parser.parseDocument(raw, element))
        {
            // Cleared so that no part of an earlier frame is left in frame after a failed parse.
            frame.clear();
            error = parser.lastError();
            return false;
        }
        return readPackedFrame(element, layout, frame, error);
    }

    static bool fail(std::string message, std::string& error)
    {
        error = std::move(message);
        return false;
    }

    Recording& recording;
    const std::string& name;
    FrameParser parser;
    FrameData frame;
    std::vector<PackedSlot> layout;
};

std::shared_ptr<const Recording> Recording::load(const std::string& path, std::string& error)
{
    const std::string tooLarge = path + " is larger than 64 MB, the most a recording may have";
    std::error_code sizeError;
    // If the size cannot be read, the early check is skipped; the loaded text's size is checked
    // again below either way.
    const auto size = std::filesystem::file_size(path, sizeError);
    if (!sizeError && size > maxFileBytes)
    {
        error = tooLarge;
        return nullptr;
    }
    simdjson::padded_string text;
    const auto code = simdjson::padded_string::load(path).get(text);
    if (code != simdjson::SUCCESS)
    {
        error = "cannot read " + path + ": " + simdjson::error_message(code);
        return nullptr;
    }
    if (text.size() > maxFileBytes)
    {
        error = tooLarge;
        return nullptr;
    }
    // Created with new because the constructor is private, which make_shared cannot reach.
    std::shared_ptr<Recording> recording(new Recording());
    if (!Reader(*recording, path).read(text, error))
        return nullptr;
    return recording;
}

std::shared_ptr<const Recording> Recording::fromJson(std::string_view json, std::string& error)
{
    const std::string name = "the recording";
    if (json.size() > maxFileBytes)
    {
        error = name + " is larger than 64 MB, the most a recording may have";
        return nullptr;
    }
    // padded_string copies the text with the padding simdjson needs past its end.
    const simdjson::padded_string text(json);
    std::shared_ptr<Recording> recording(new Recording());
    if (!Reader(*recording, name).read(text, error))
        return nullptr;
    return recording;
}

void Recording::store(const FrameData& frame)
{
    StoredFrame stored;
    stored.id = frame.id;
    stored.timestamp = frame.timestamp;
    stored.currentFramesPerSecond = frame.currentFramesPerSecond;
    stored.hasGestures = frame.hasGestures;
    // The offsets are the list sizes before appending, so each frame's records form one contiguous
    // run. For example, after frames with 2 and 1 hands, the next frame's firstHand is 3.
    stored.firstHand = static_cast<std::uint32_t>(handRecords.size());
    stored.firstPointable = static_cast<std::uint32_t>(pointableRecords.size());
    stored.firstGesture = static_cast<std::uint32_t>(gestureRecords.size());
    stored.handCount = static_cast<std::uint8_t>(frame.hands.size());
    stored.pointableCount = static_cast<std::uint8_t>(frame.pointables.size());
    stored.gestureCount = static_cast<std::uint8_t>(frame.gestures.size());
    handRecords.insert(handRecords.end(), frame.hands.begin(), frame.hands.end());
    pointableRecords.insert(pointableRecords.end(), frame.pointables.begin(),
                            frame.pointables.end());
    gestureRecords.insert(gestureRecords.end(), frame.gestures.begin(), frame.gestures.end());
    // Once any frame carries gestures, the recording reports them.
    gestures = gestures || frame.hasGestures;
    frames.push_back(stored);
}

void Recording::copyFrame(int index, FrameData& out) const noexcept
{
    // Cleared first, so an index out of range leaves out empty rather than holding an earlier
    // frame.
    out.clear();
    if (index < 0 || static_cast<std::size_t>(index) >= frames.size())
        return;
    const StoredFrame& stored = frames[static_cast<std::size_t>(index)];
    out.id = stored.id;
    out.timestamp = stored.timestamp;
    out.currentFramesPerSecond = stored.currentFramesPerSecond;
    out.hasGestures = stored.hasGestures;
    for (std::size_t i = 0; i < stored.handCount; ++i)
        out.hands.push_back(handRecords[stored.firstHand + i]);
    for (std::size_t i = 0; i < stored.pointableCount; ++i)
        out.pointables.push_back(pointableRecords[stored.firstPointable + i]);
    for (std::size_t i = 0; i < stored.gestureCount; ++i)
        out.gestures.push_back(gestureRecords[stored.firstGesture + i]);
}

FrameData Recording::frameRecords(int index) const noexcept
{
    FrameData out;
    copyFrame(index, out);
    return out;
}

std::int64_t Recording::frameTimestamp(int index) const noexcept
{
    if (index < 0 || static_cast<std::size_t>(index) >= frames.size())
        return 0;
    return frames[static_cast<std::size_t>(index)].timestamp;
}

std::int64_t Recording::duration() const noexcept
{
    // Fewer than two frames have no span, so the duration is 0.
    if (frames.size() < 2)
        return 0;
    return elapsed(frames.front().timestamp, frames.back().timestamp);
}

std::size_t Recording::storedBytes() const noexcept
{
    // Counts only the elements' own sizes, not the deques' block overhead. readFrames compares it
    // with maxStoredBytes after each frame.
    return frames.size() * sizeof(StoredFrame) +
           handRecords.size() * sizeof(FrameData::HandRecord) +
           pointableRecords.size() * sizeof(FrameData::PointableRecord) +
           gestureRecords.size() * sizeof(FrameData::GestureRecord);
}

} // namespace Leap
