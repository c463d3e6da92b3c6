/*
 * Turns one recorded frame's JSON into the text the bridge writes. write reads the hands and
 * pointables, keeping only hands with an id and palm position and non-tool pointables with a tip
 * that belong to a kept hand. It fills absent fields from what is present: joints from the finger
 * length, wrist and elbow from the palm, palm width from finger widths, and pinch distance from
 * thumb and index tips. Text then emits every key in a fixed alphabetical order, with its first
 * flag deciding where ", " goes.
 */
#include "BridgeFrameWriter.h"

#include "tracking/leap/Vector.h"

#include <simdjson.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <vector>

namespace korvana
{

namespace
{
using Leap::Vector;
using simdjson::dom::element;
using simdjson::dom::object;

constexpr double pi = 3.14159265358979323846;

// Needs exactly three numbers. On failure, out is left untouched, so the caller's default stands.
bool readVector(const object& o, const char* key, Vector& out)
{
    simdjson::dom::array items;
    if (o[key].get_array().get(items) != simdjson::SUCCESS || items.size() != 3)
        return false;
    double xyz[3] = {};
    std::size_t n = 0;
    for (auto item : items)
        if (item.get_double().get(xyz[n++]) != simdjson::SUCCESS)
            return false;
    out = {float(xyz[0]), float(xyz[1]), float(xyz[2])};
    return true;
}

// A key that is missing or not a number yields fallback.
double readNumber(const object& o, const char* key, double fallback)
{
    double value = 0.0;
    return o[key].get_double().get(value) == simdjson::SUCCESS ? value : fallback;
}

// Takes an integer, or else a finite number truncated toward zero (12.9 gives 12); anything else
// yields fallback.
std::int64_t readInteger(const object& o, const char* key, std::int64_t fallback)
{
    std::int64_t value = 0;
    if (o[key].get_int64().get(value) == simdjson::SUCCESS)
        return value;
    double number = 0.0;
    if (o[key].get_double().get(number) == simdjson::SUCCESS && std::isfinite(number))
        return static_cast<std::int64_t>(number);
    return fallback;
}

// Vectors of length 1e-6 or less give fallback instead of dividing by nearly zero.
Vector unit(const Vector& v, const Vector& fallback)
{
    const float length = v.magnitude();
    return length > 1.0e-6f ? v / length : fallback;
}

/** The text the bridge writes, built piece by piece. */
class Text
{
public:
    void raw(const char* text) { out += text; }
    // Sets first so that the value after the key gets no separator.
    void key(const char* name)
    {
        separate();
        out += '"';
        out += name;
        out += "\": ";
        first = true;
    }
    // "%f" writes six decimals: 1 becomes 1.000000.
    void number(double value)
    {
        separate();
        char buffer[64];
        std::snprintf(buffer, sizeof(buffer), "%f", value);
        out += buffer;
        first = false;
    }
    void integer(std::int64_t value)
    {
        separate();
        out += std::to_string(value);
        first = false;
    }
    void string(const char* value)
    {
        separate();
        out += '"';
        out += value;
        out += '"';
        first = false;
    }
    void boolean(bool value)
    {
        separate();
        out += value ? "true" : "false";
        first = false;
    }
    void vector(const Vector& v)
    {
        open('[');
        number(v.x);
        number(v.y);
        number(v.z);
        close(']');
    }
    void basis(const Vector& x, const Vector& y, const Vector& z)
    {
        open('[');
        vector(x);
        vector(y);
        vector(z);
        close(']');
    }
    // Separates the bracket from what came before, then sets first so the first element inside
    // gets no separator. Example: open('['), number(1), number(2), close(']') gives "[1.000000,
    // 2.000000]".
    void open(char bracket)
    {
        separate();
        out += bracket;
        first = true;
    }
    // Writes no separator. Clearing first makes the next sibling get ", ".
    void close(char bracket)
    {
        out += bracket;
        first = false;
    }
    // Moves the text out, leaving this Text without it.
    std::string take() { return std::move(out); }

private:
    void separate()
    {
        if (!first)
            out += ", ";
        first = true;
    }

    std::string out;
    bool first = true;
};

struct Finger
{
    object record;
    std::int64_t handId = -1;
    int type = 0;
    Vector tip, direction;
    float width = 17.0f;
};

struct HandShape
{
    object record;
    std::int64_t id = -1;
    Vector palm, direction{0, 0, -1}, normal{0, -1, 0};
    float palmWidth = 0.0f;
};

/** x, y, z of a bone's basis: z back along the bone, y out of the back of the
    hand, x completing a right-handed set. */
void boneBasis(Text& text, const Vector& from, const Vector& to, const Vector& fallbackDirection,
               const Vector& palmNormal)
{
    // The palm's back, with its part along the bone removed, gives y. If the palm normal lies
    // along the bone, y falls back to {0, 1, 0}.
    const Vector along = unit(to - from, fallbackDirection);
    const Vector z = -along;
    Vector y = -palmNormal;
    y = unit(y - z * y.dot(z), Vector{0, 1, 0});
    const Vector x = y.cross(z);
    text.basis(x, y, z);
}

void writeFinger(Text& text, const Finger& finger, const HandShape& hand)
{
    const object& p = finger.record;
    const bool thumb = finger.type == 0;
    Vector mcp, pip, dip, carp;
    // All three joints must be present, or else all three are rebuilt from the tip.
    const bool joints = readVector(p, "mcpPosition", mcp) && readVector(p, "pipPosition", pip) &&
                        readVector(p, "dipPosition", dip);
    if (!joints)
    {
        // Joints along the finger, with bone lengths in a hand's usual proportions
        // (first 45 %, middle 30 %, last 25 % of the three) and the recorded length.
        const double length = readNumber(p, "length", 60.0);
        // A finger of length 60 gives whole ≈ 77.4, so dip sits 19.4 back from the tip, pip 23.2
        // further back, and mcp 34.8 beyond that.
        const double whole = length / (thumb ? 0.55 : 0.775);
        dip = finger.tip - finger.direction * float(0.25 * whole);
        pip = dip - finger.direction * float(0.30 * whole);
        mcp = pip - finger.direction * float(0.45 * whole);
    }
    // A missing carpal point: for the thumb it coincides with mcp. Otherwise it lies 1.5 times the
    // mcp–pip distance back along the hand direction.
    if (!readVector(p, "carpPosition", carp))
        carp = thumb ? mcp : mcp - hand.direction * (mcp.distanceTo(pip) * 1.5f);

    text.open('{');
    text.key("bases");
    text.open('[');
    // For the thumb, carp equals mcp unless recorded, so the first bone has zero length and unit
    // falls back to the finger direction.
    boneBasis(text, carp, mcp, finger.direction, hand.normal);
    boneBasis(text, mcp, pip, finger.direction, hand.normal);
    boneBasis(text, pip, dip, finger.direction, hand.normal);
    boneBasis(text, dip, finger.tip, finger.direction, hand.normal);
    text.close(']');
    text.key("btipPosition");
    text.vector(finger.tip);
    text.key("carpPosition");
    text.vector(carp);
    text.key("dipPosition");
    text.vector(dip);
    text.key("direction");
    text.vector(finger.direction);
    bool extended = true;
    // Without a recorded flag, a finger counts as extended when its tip is farther from the palm
    // than 1.2 times its length (60 if absent).
    if (p["extended"].get_bool().get(extended) != simdjson::SUCCESS)
        extended = finger.tip.distanceTo(hand.palm) > float(readNumber(p, "length", 60.0)) * 1.2f;
    text.key("extended");
    text.boolean(extended);
    text.key("handId");
    text.integer(finger.handId);
    text.key("id");
    // Hand 3's index finger gets 31; types 0–4 keep ids distinct within a hand.
    text.integer(finger.handId * 10 + finger.type);
    // The bridge's two wrong values: a bone's width as the length, and a tenth of
    // the four bones' widths as the width.
    text.key("length");
    text.number(finger.width);
    text.key("mcpPosition");
    text.vector(mcp);
    text.key("pipPosition");
    text.vector(pip);
    text.key("tipPosition");
    text.vector(finger.tip);
    text.key("type");
    text.integer(finger.type);
    text.key("width");
    text.number(4.0 * finger.width / 10.0);
    text.close('}');
}

void writeHand(Text& text, const HandShape& hand, const std::vector<Finger>& fingers)
{
    const object& h = hand.record;
    Vector velocity, wrist, elbow;
    readVector(h, "palmVelocity", velocity);
    if (!readVector(h, "wrist", wrist))
        wrist = hand.palm - hand.direction * (hand.palmWidth * 0.7f);
    if (!readVector(h, "elbow", elbow))
        elbow = wrist - hand.direction * 250.0f;

    const Vector* thumbTip = nullptr;
    const Vector* indexTip = nullptr;
    // If one hand has two fingers of the same type, the later one's tip is used.
    for (const auto& f : fingers)
        if (f.handId == hand.id)
        {
            thumbTip = f.type == 0 ? &f.tip : thumbTip;
            indexTip = f.type == 1 ? &f.tip : indexTip;
        }

    text.open('{');
    text.key("armBasis");
    {
        Vector x, y, z;
        simdjson::dom::array basis;
        if (h["armBasis"].get_array().get(basis) == simdjson::SUCCESS && basis.size() == 3)
        {
            text.open('[');
            for (auto row : basis)
            {
                simdjson::dom::array xyz;
                Vector v;
                if (row.get_array().get(xyz) == simdjson::SUCCESS && xyz.size() == 3)
                {
                    double c[3] = {};
                    std::size_t n = 0;
                    for (auto item : xyz)
                        if (item.get_double().get(c[n++]) != simdjson::SUCCESS)
                            c[n - 1] = 0.0;
                    v = {float(c[0]), float(c[1]), float(c[2])};
                }
                text.vector(v);
            }
            text.close(']');
        }
        else
        {
            // Without a recorded arm basis, it is built as in boneBasis, with z against the hand
            // direction.
            z = -hand.direction;
            y = unit(-hand.normal - z * (-hand.normal).dot(z), Vector{0, 1, 0});
            x = y.cross(z);
            text.basis(x, y, z);
        }
    }
    text.key("armWidth");
    text.number(readNumber(h, "armWidth", hand.palmWidth * 0.7));
    text.key("confidence");
    text.number(1.0);
    text.key("direction");
    text.vector(hand.direction);
    text.key("elbow");
    text.vector(elbow);
    const double grab = readNumber(h, "grabStrength", 0.0);
    text.key("grabAngle");
    // Defaults to grab strength times pi: a grab of 0.5 gives about 1.571.
    text.number(readNumber(h, "grabAngle", grab * pi));
    text.key("grabStrength");
    text.number(grab);
    text.key("id");
    text.integer(hand.id);
    text.key("palmNormal");
    text.vector(hand.normal);
    text.key("palmPosition");
    text.vector(hand.palm);
    text.key("palmVelocity");
    text.vector(velocity);
    text.key("palmWidth");
    text.number(hand.palmWidth);
    text.key("pinchDistance");
    // Falls back to the thumb–index tip distance, or 50 when either tip is missing.
    text.number(readNumber(h, "pinchDistance",
                           thumbTip != nullptr && indexTip != nullptr
                               ? double(thumbTip->distanceTo(*indexTip))
                               : 50.0));
    text.key("pinchStrength");
    text.number(readNumber(h, "pinchStrength", 0.0));
    text.key("timeVisible");
    text.number(readNumber(h, "timeVisible", 0.0));
    std::string_view side;
    // Any side but "left", missing included, is written as "right".
    if (h["type"].get_string().get(side) != simdjson::SUCCESS)
        side = "right";
    text.key("type");
    text.string(side == "left" ? "left" : "right");
    text.key("wrist");
    text.vector(wrist);
    text.close('}');
}
} // namespace

std::string BridgeFrameWriter::versionMessage()
{
    return R"({"version":6})";
}

// A new parser per call; unparsable text gives an empty string.
std::string BridgeFrameWriter::write(const std::string& frameJson)
{
    simdjson::dom::parser parser;
    simdjson::dom::element frame;
    if (parser.parse(frameJson).get(frame) != simdjson::SUCCESS)
        return {};
    return write(frame);
}

std::string BridgeFrameWriter::write(const element& frame)
{
    object f;
    if (frame.get_object().get(f) != simdjson::SUCCESS)
        return {};

    std::vector<HandShape> hands;
    simdjson::dom::array list;
    if (f["hands"].get_array().get(list) == simdjson::SUCCESS)
        for (auto item : list)
        {
            HandShape hand;
            if (item.get_object().get(hand.record) != simdjson::SUCCESS)
                continue;
            hand.id = readInteger(hand.record, "id", -1);
            // Hands without a non-negative id or a palm position are dropped, so the pointables
            // belonging to them are dropped too.
            if (hand.id < 0 || !readVector(hand.record, "palmPosition", hand.palm))
                continue;
            readVector(hand.record, "direction", hand.direction);
            readVector(hand.record, "palmNormal", hand.normal);
            hand.direction = unit(hand.direction, Vector{0, 0, -1});
            hand.normal = unit(hand.normal, Vector{0, -1, 0});
            hand.palmWidth = float(readNumber(hand.record, "palmWidth", 0.0));
            hands.push_back(hand);
        }

    std::vector<Finger> fingers;
    if (f["pointables"].get_array().get(list) == simdjson::SUCCESS)
    {
        // Counts kept fingers per hand, so fingers without a type are numbered 0, 1, 2… in order
        // within their hand.
        std::vector<int> fingersOfHand(hands.size(), 0);
        for (auto item : list)
        {
            Finger finger;
            if (item.get_object().get(finger.record) != simdjson::SUCCESS)
                continue;
            bool tool = false;
            if (finger.record["tool"].get_bool().get(tool) != simdjson::SUCCESS)
                tool = false;
            finger.handId = readInteger(finger.record, "handId", -1);
            std::size_t handIndex = hands.size();
            // If two hands share an id, the later one is used.
            for (std::size_t i = 0; i < hands.size(); ++i)
                if (hands[i].id == finger.handId)
                    handIndex = i;
            if (tool || handIndex == hands.size() ||
                !readVector(finger.record, "tipPosition", finger.tip))
                continue; // the current service sees hands only, no tools
            Vector direction;
            readVector(finger.record, "direction", direction);
            finger.direction = unit(direction, hands[handIndex].direction);
            finger.width = float(readNumber(finger.record, "width", 17.0));
            finger.type = int(readInteger(finger.record, "type", fingersOfHand[handIndex]));
            // Types outside 0–4 are written as 0.
            finger.type = finger.type < 0 || finger.type > 4 ? 0 : finger.type;
            ++fingersOfHand[handIndex];
            fingers.push_back(finger);
        }
    }
    for (auto& hand : hands)
        if (hand.palmWidth <= 0.0f)
        {
            // Four fingers side by side with the gaps between them span the palm.
            float sum = 0.0f;
            int count = 0;
            for (const auto& finger : fingers)
                if (finger.handId == hand.id)
                {
                    sum += finger.width;
                    ++count;
                }
            // Five times the mean finger width: widths 16 and 18 give 85. A hand with no fingers
            // gets 85.
            hand.palmWidth = count > 0 ? 5.0f * sum / float(count) : 85.0f;
        }

    Text text;
    // Keys are written in alphabetical order, as in writeHand and writeFinger.
    text.open('{');
    text.key("currentFrameRate");
    text.number(readNumber(f, "currentFrameRate", 0.0));
    // The device list is always written empty.
    text.key("devices");
    text.open('[');
    text.close(']');
    text.key("hands");
    text.open('[');
    for (const auto& hand : hands)
        writeHand(text, hand, fingers);
    text.close(']');
    text.key("id");
    text.integer(readInteger(f, "id", 0));
    text.key("pointables");
    text.open('[');
    // Every kept finger matched a kept hand, so each is written once, unless hands share an id.
    for (const auto& finger : fingers)
        for (const auto& hand : hands)
            if (hand.id == finger.handId)
                writeFinger(text, finger, hand);
    text.close(']');
    text.key("timestamp");
    text.integer(readInteger(f, "timestamp", 0));
    text.close('}');
    return text.take();
}

} // namespace korvana
