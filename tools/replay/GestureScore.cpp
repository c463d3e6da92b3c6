#include "GestureScore.h"

#include "ReplayGestureWatcher.h"
#include "ReplayOutput.h"

#include "tracking/leap/Gesture.h"

#include <algorithm>
#include <cstdio>

namespace korvana
{

void GestureScore::Collector::add(const Leap::FrameData& frame)
{
    if (!any)
    {
        any = true;
        first = frame.timestamp;
    }
    for (const auto& g : frame.gestures)
    {
        const auto seen = startTimes.emplace(g.id, frame.timestamp).first;
        if (g.state != Leap::Gesture::STATE_STOP)
            continue;
        found.push_back(
            {g.type, g.handIds.empty() ? -1 : g.handIds[0], seen->second, frame.timestamp});
        startTimes.erase(seen); // ids may come round again
    }
}

namespace
{
/** Distance of two controller times without overflow, saturated. */
std::uint64_t distance(std::int64_t a, std::int64_t b) noexcept
{
    return a >= b ? static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)
                  : static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
}

struct Entry
{
    const GestureScore::Detection* detection;
    bool counted = true; // false for a set-aside service circle
    bool matched = false;
};

bool byStop(const Entry& a, const Entry& b)
{
    return a.detection->stopTime < b.detection->stopTime;
}
} // namespace

std::map<int, GestureScore::Row> GestureScore::compare(const std::vector<Detection>& service,
                                                       const std::vector<Detection>& recognised,
                                                       std::int64_t recordingStart)
{
    std::map<int, Row> rows;
    for (const int type : types)
        rows[type] = {};

    // Gestures of one type and hand, in order of their stops. Taking for each
    // service gesture the earliest recognised one still free within the window
    // matches as many as any pairing could.
    std::map<std::pair<int, std::int32_t>, std::pair<std::vector<Entry>, std::vector<Entry>>>
        groups;
    for (const auto& d : service)
    {
        Entry e{&d};
        e.counted =
            !(d.type == Leap::Gesture::TYPE_CIRCLE && d.startTime >= recordingStart &&
              distance(d.startTime, recordingStart) < static_cast<std::uint64_t>(leadInCircles));
        groups[{d.type, d.hand}].first.push_back(e);
    }
    for (const auto& d : recognised)
        groups[{d.type, d.hand}].second.push_back(Entry{&d});

    for (auto& [key, lists] : groups)
    {
        auto& [theirs, ours] = lists;
        std::sort(theirs.begin(), theirs.end(), byStop);
        std::sort(ours.begin(), ours.end(), byStop);
        Row& row = rows[key.first];
        std::size_t next = 0;
        for (auto& t : theirs)
        {
            // Skip ours that stopped too early for this and every later one.
            while (next < ours.size() && ours[next].detection->stopTime < t.detection->stopTime &&
                   distance(ours[next].detection->stopTime, t.detection->stopTime) >
                       static_cast<std::uint64_t>(matchWindow))
                ++next;
            for (std::size_t i = next; i < ours.size(); ++i)
            {
                if (ours[i].matched)
                    continue;
                if (distance(ours[i].detection->stopTime, t.detection->stopTime) >
                    static_cast<std::uint64_t>(matchWindow))
                    break;
                ours[i].matched = true;
                ours[i].counted = t.counted;
                t.matched = true;
                break;
            }
            if (t.counted)
            {
                ++row.expected;
                row.found += t.matched ? 1 : 0;
            }
        }
        for (const auto& o : ours)
            row.extras += o.matched ? 0 : 1;
    }
    return rows;
}

namespace
{
std::string percent(int part, int whole)
{
    if (whole == 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof(text), "%.0f%%", 100.0 * part / whole);
    return text;
}
} // namespace

std::string GestureScore::formatTable(const std::map<int, Row>& rows, const std::string& title)
{
    std::string text = title + "\n";
    char line[160];
    std::snprintf(line, sizeof(line), "  %-10s %9s %6s %7s %7s %8s\n", "type", "expected", "found",
                  "recall", "extras", "extras%");
    text += line;
    for (const int type : types)
    {
        const auto it = rows.find(type);
        const Row row = it == rows.end() ? Row{} : it->second;
        std::snprintf(line, sizeof(line), "  %-10s %9d %6d %7s %7d %8s\n",
                      ReplayGestureWatcher::typeName(type), row.expected, row.found,
                      percent(row.found, row.expected).c_str(), row.extras,
                      percent(row.extras, row.expected).c_str());
        text += line;
    }
    return text;
}

std::string GestureScore::formatJson(const std::map<int, Row>& rows, const std::string& recording,
                                     const std::string& settings)
{
    std::string json = "{\"recording\":" + ReplayOutput::quote(juce::String(recording)) +
                       ",\"settings\":" + ReplayOutput::quote(juce::String(settings));
    for (const int type : types)
    {
        const auto it = rows.find(type);
        const Row row = it == rows.end() ? Row{} : it->second;
        json += std::string(",\"") + ReplayGestureWatcher::typeName(type) +
                "\":{\"expected\":" + std::to_string(row.expected) +
                ",\"found\":" + std::to_string(row.found) + ",\"recall\":" +
                (row.expected > 0 ? ReplayOutput::number(double(row.found) / row.expected)
                                  : std::string("null")) +
                ",\"extras\":" + std::to_string(row.extras) + ",\"extrasShare\":" +
                (row.expected > 0 ? ReplayOutput::number(double(row.extras) / row.expected)
                                  : std::string("null")) +
                "}";
    }
    return json + "}";
}

} // namespace korvana
