#include "tracking/leap/Recording.h"

#include "tracking/leap/FrameParser.h"

#include <simdjson.h>

#include <cstdlib>

namespace Leap
{

using simdjson::dom::element;

namespace
{
/** Where the value at one index of a packed frame goes. */
struct PackedSlot
{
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
        layout.push_back(std::move(slot));
    }
    return true;
}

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
        if (record == nullptr)
            break;
        std::size_t index = 0;
        for (element fieldValue : values)
        {
            if (index < keys.size() && !readField(keys[index], fieldValue, *record, error))
                return false;
            ++index;
        }
    }
    return true;
}

bool readPackedFrame(const element& frameElement, const std::vector<PackedSlot>& layout,
                     FrameData& out, std::string& error)
{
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
        if (index >= layout.size())
            break;
        const auto& slot = layout[index++];
        bool ok = true;
        switch (slot.kind)
        {
        case PackedSlot::frameField:
            ok = FrameParser::readFrameField(slot.key, value, out, error);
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
    if (!hasId || !hasTimestamp)
    {
        error = "a packed frame needs an id and a timestamp";
        return false;
    }
    FrameParser::completeRecords(out);
    return true;
}
} // namespace

std::shared_ptr<const Recording> Recording::load(const std::string& path, std::string& error)
{
    simdjson::padded_string text;
    const auto code = simdjson::padded_string::load(path).get(text);
    if (code != simdjson::SUCCESS)
    {
        error = "cannot read " + path + ": " + simdjson::error_message(code);
        return nullptr;
    }
    return fromJson(std::string_view(text.data(), text.size()), error);
}

std::shared_ptr<const Recording> Recording::fromJson(std::string_view json, std::string& error)
{
    simdjson::dom::parser parser;
    element root;
    const simdjson::padded_string text(json);
    const auto code = parser.parse(text).get(root);
    if (code != simdjson::SUCCESS)
    {
        error = std::string("not valid JSON: ") + simdjson::error_message(code);
        return nullptr;
    }

    double formatVersion = 1.0;
    element metadata;
    if (root["metadata"].get(metadata) == simdjson::SUCCESS)
    {
        element version;
        std::string_view versionText;
        if (metadata["formatVersion"].get(version) == simdjson::SUCCESS &&
            version.get_double().get(formatVersion) != simdjson::SUCCESS)
        {
            if (version.get_string().get(versionText) == simdjson::SUCCESS)
                formatVersion = std::atof(std::string(versionText).c_str());
        }
    }

    simdjson::dom::array frameElements;
    if (root["frames"].get_array().get(frameElements) != simdjson::SUCCESS)
    {
        error = "a recording needs a \"frames\" array";
        return nullptr;
    }

    std::shared_ptr<Recording> recording(new Recording());
    recording->packed = formatVersion >= 2.0;

    std::vector<PackedSlot> layout;
    bool first = true;
    std::size_t index = 0;
    for (element frameElement : frameElements)
    {
        if (recording->packed && first)
        {
            first = false;
            if (!readLayout(frameElement, layout, error))
                return nullptr;
            continue;
        }
        auto frame = std::make_unique<FrameData>();
        const bool ok = recording->packed ? readPackedFrame(frameElement, layout, *frame, error)
                                          : FrameParser::parseElement(frameElement, *frame, error);
        if (!ok)
        {
            error = "frame " + std::to_string(index) + ": " + error;
            return nullptr;
        }
        recording->gestures = recording->gestures || frame->hasGestures;
        recording->frames.push_back(std::move(frame));
        ++index;
    }
    return recording;
}

std::int64_t Recording::duration() const noexcept
{
    if (frames.size() < 2)
        return 0;
    return frames.back()->timestamp - frames.front()->timestamp;
}

} // namespace Leap
