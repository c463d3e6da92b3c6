/*
 * Collects stopped gestures from frames and scores one list of them against another.
 * Collector::add remembers the frame in which each gesture id first appears, and when that gesture
 * stops it records the type, the first hand, the start time and the stop time. match() groups both
 * lists by type and hand, optionally merges close stops into strokes, and pairs service entries
 * with recognised ones greedily in time order. compare and compareStrokes differ only in the
 * stroke window they pass. The resulting rows feed formatTable and formatJson.
 */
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
    // The first frame's timestamp is stored once, even when it is 0, which is why a separate flag
    // tracks whether any frame came.
    if (!any)
    {
        any = true;
        first = frame.timestamp;
    }
    for (const auto& g : frame.gestures)
    {
        // emplace keeps an existing start time, so the first sighting wins; a tap that appears
        // only stopped gets a start equal to its stop.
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

/** One gesture, or one stroke of gestures: the stops of its first and last. */
struct Entry
{
    // Stop times of the first and the last gesture in the entry; for a single gesture both are its
    // stop.
    std::int64_t first = 0, last = 0;
    bool counted = true; // false for a set-aside service circle
    bool matched = false;
};

bool byFirst(const Entry& a, const Entry& b)
{
    return a.first < b.first;
}

/** Ours ended too long before theirs began. */
bool tooEarly(const Entry& ours, const Entry& theirs, std::int64_t window)
{
    // With window 150000, ours.last 1000000 against theirs.first 1200000 is 200000 apart and too
    // early; at 1100000 it would still be in time.
    return ours.last < theirs.first &&
           distance(ours.last, theirs.first) > static_cast<std::uint64_t>(window);
}

/** Ours began too long after theirs ended. */
bool tooLate(const Entry& ours, const Entry& theirs, std::int64_t window)
{
    // The mirror of tooEarly: for ours beginning 200000 after theirs ended, a 150000 window makes
    // it too late.
    return ours.first > theirs.last &&
           distance(ours.first, theirs.last) > static_cast<std::uint64_t>(window);
}

/** Gestures of one type and hand as entries; with a stroke window, those whose
    stops lie within it of the first stop of a stroke join that stroke. */
std::vector<Entry> entries(std::vector<Entry> single, std::int64_t strokeWindow)
{
    std::sort(single.begin(), single.end(), byFirst);
    // A negative stroke window keeps every gesture as its own entry, sorted by stop.
    if (strokeWindow < 0)
        return single;
    std::vector<Entry> strokes;
    for (const auto& e : single)
    {
        // The distance is taken from the stroke's first stop, not its latest. With stops 0, 100000
        // and 200000 and window 150000, the first two join, and the third starts a new stroke
        // although it lies only 100000 after the second.
        if (!strokes.empty() &&
            distance(strokes.back().first, e.first) <= static_cast<std::uint64_t>(strokeWindow))
        {
            strokes.back().last = e.last;
            // A stroke counts if any of its members counts.
            strokes.back().counted = strokes.back().counted || e.counted;
        }
        else
            strokes.push_back(e);
    }
    return strokes;
}

std::map<int, GestureScore::Row> match(const std::vector<GestureScore::Detection>& service,
                                       const std::vector<GestureScore::Detection>& recognised,
                                       std::int64_t recordingStart, std::int64_t strokeWindow)
{
    std::map<int, GestureScore::Row> rows;
    // Every scored type gets a row even with no gestures, so the tables show zeros rather than
    // gaps.
    for (const int type : GestureScore::types)
        rows[type] = {};

    // Gestures of one type and hand, in order of their stops. Taking for each
    // service gesture the earliest recognised one still free within the window
    // matches as many as any pairing could.
    std::map<std::pair<int, std::int32_t>, std::pair<std::vector<Entry>, std::vector<Entry>>>
        groups;
    for (const auto& d : service)
    {
        Entry e{d.stopTime, d.stopTime};
        // A circle whose start lies within leadInCircles after the recording start is set aside.
        // With recordingStart 0, a start of 200000 is set aside and a start of 300000 counts.
        e.counted = !(d.type == Leap::Gesture::TYPE_CIRCLE && d.startTime >= recordingStart &&
                      distance(d.startTime, recordingStart) <
                          static_cast<std::uint64_t>(GestureScore::leadInCircles));
        groups[{d.type, d.hand}].first.push_back(e);
    }
    // A recognised gesture can pair only with a service gesture of the same type and hand, because
    // each group is matched on its own.
    for (const auto& d : recognised)
        groups[{d.type, d.hand}].second.push_back(Entry{d.stopTime, d.stopTime});

    const std::int64_t window = GestureScore::matchWindow;
    for (auto& [key, lists] : groups)
    {
        auto theirs = entries(lists.first, strokeWindow);
        auto ours = entries(lists.second, strokeWindow);
        // A type outside types gets its own row here, which the formatters never print.
        GestureScore::Row& row = rows[key.first];
        // theirs is sorted by first, so the start of the usable ours only moves forward, and
        // entries skipped once stay skipped.
        std::size_t next = 0;
        for (auto& t : theirs)
        {
            // Skip ours that stopped too early for this and every later one.
            while (next < ours.size() && tooEarly(ours[next], t, window))
                ++next;
            // ours is sorted by first, so after one too-late entry every later one begins even
            // later and the scan stops. Matched and too-early ones are passed over.
            for (std::size_t i = next; i < ours.size(); ++i)
            {
                if (tooLate(ours[i], t, window))
                    break;
                if (ours[i].matched || tooEarly(ours[i], t, window))
                    continue;
                ours[i].matched = true;
                ours[i].counted = t.counted;
                t.matched = true;
                break;
            }
            // A set-aside service entry stays out of expected and found, yet it has already taken
            // its recognised partner, so that one is not counted as an extra.
            if (t.counted)
            {
                ++row.expected;
                row.found += t.matched ? 1 : 0;
            }
        }
        // Every recognised entry left unpaired is an extra, whatever its counted flag.
        for (const auto& o : ours)
            row.extras += o.matched ? 0 : 1;
    }
    return rows;
}
} // namespace

std::map<int, GestureScore::Row> GestureScore::compare(const std::vector<Detection>& service,
                                                       const std::vector<Detection>& recognised,
                                                       std::int64_t recordingStart)
{
    // -1 turns stroke merging off, so each gesture is matched on its own.
    return match(service, recognised, recordingStart, -1);
}

std::map<int, GestureScore::Row>
GestureScore::compareStrokes(const std::vector<Detection>& service,
                             const std::vector<Detection>& recognised, std::int64_t recordingStart)
{
    return match(service, recognised, recordingStart, strokeWindow);
}

namespace
{
// Rounded percentage, e.g. 2 of 3 gives "67%"; a zero whole gives "-".
std::string percent(int part, int whole)
{
    if (whole == 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof(text), "%.0f%%", 100.0 * part / whole);
    return text;
}
} // namespace

std::string GestureScore::formatTable(const std::map<int, Row>& gestures,
                                      const std::map<int, Row>& strokes, const std::string& title)
{
    std::string text = title + "\n";
    char line[200];
    std::snprintf(line, sizeof(line), "  %-10s %9s %6s %7s %7s %8s   %s\n", "", "expected", "found",
                  "recall", "extras", "extras%", "(strokes: expected found extras)");
    text += line;
    const auto rowOf = [](const std::map<int, Row>& rows, int type)
    {
        // A type missing from the map prints as a row of zeros.
        const auto it = rows.find(type);
        return it == rows.end() ? Row{} : it->second;
    };
    for (const int type : types)
    {
        // Gesture and stroke figures for one type share a line; the strokes are shown as plain
        // counts in parentheses.
        const Row row = rowOf(gestures, type);
        const Row stroke = rowOf(strokes, type);
        std::snprintf(line, sizeof(line), "  %-10s %9d %6d %7s %7d %8s   (%d %d %d)\n",
                      ReplayGestureWatcher::typeName(type), row.expected, row.found,
                      percent(row.found, row.expected).c_str(), row.extras,
                      percent(row.extras, row.expected).c_str(), stroke.expected, stroke.found,
                      stroke.extras);
        text += line;
    }
    return text;
}

namespace
{
// Recall and extrasShare are null when nothing was expected. Otherwise they are fractions, not
// percentages: found 3 of expected 4 gives number(0.75).
std::string rowJson(const GestureScore::Row& row)
{
    return "\"expected\":" + std::to_string(row.expected) +
           ",\"found\":" + std::to_string(row.found) + ",\"recall\":" +
           (row.expected > 0 ? ReplayOutput::number(double(row.found) / row.expected)
                             : std::string("null")) +
           ",\"extras\":" + std::to_string(row.extras) + ",\"extrasShare\":" +
           (row.expected > 0 ? ReplayOutput::number(double(row.extras) / row.expected)
                             : std::string("null"));
}
} // namespace

std::string GestureScore::formatJson(const std::map<int, Row>& gestures,
                                     const std::map<int, Row>& strokes,
                                     const std::string& recording, const std::string& settings)
{
    // Both strings pass through ReplayOutput::quote so they are valid JSON strings.
    std::string json = "{\"recording\":" + ReplayOutput::quote(juce::String(recording)) +
                       ",\"settings\":" + ReplayOutput::quote(juce::String(settings));
    for (const int type : types)
    {
        const auto g = gestures.find(type);
        const auto s = strokes.find(type);
        json += std::string(",\"") + ReplayGestureWatcher::typeName(type) + "\":{" +
                rowJson(g == gestures.end() ? Row{} : g->second) + ",\"strokes\":{" +
                rowJson(s == strokes.end() ? Row{} : s->second) + "}}";
    }
    return json + "}";
}

} // namespace korvana
