/*
 * Runs a list of tracking-service messages through a live session, the frame preparer, a
 * LeapHandler and a gesture queue, and records each nonzero, non-ping code that reaches the
 * processors with the timestamp of the frame that produced it. It then pairs two such runs kind by
 * kind into rows of counts, and prints those rows as a text table, one JSON line or a Markdown
 * summary. run() is synchronous: after every message it drains the frames that the session handed
 * to PendingFrames, analyses each one and dispatches the queue at once. So DeliveredCodes::now
 * still holds that frame's time when the codes arrive. compare() needs only the two event lists,
 * and the formatters need only the rows it returns.
 */
#include "DialectScore.h"

#include "ReplayOutput.h"

#include "gestures/GestureProcessor.h"
#include "gestures/GestureQueue.h"
#include "tracking/LeapHandler.h"
#include "tracking/leap/FramePreparer.h"
#include "tracking/leap/Gesture.h"
#include "tracking/leap/LiveSession.h"

#include <algorithm>
#include <cstdio>
#include <deque>

namespace korvana
{

namespace
{
/** Keeps the frames the session delivers until they are analysed. */
class PendingFrames : public Leap::FrameSink
{
public:
    // Connection notices carry nothing the score needs; only the frames are kept.
    void sourceConnected() override {}
    void sourceDisconnected() override {}
    void frameArrived(std::shared_ptr<Leap::FrameData> frame) override
    {
        // Frames wait here in arrival order until the analyse step in run() pops them from the
        // front.
        frames.push_back(std::move(frame));
    }

    std::deque<std::shared_ptr<Leap::FrameData>> frames;
};

/** Notes each code pressed (or given a magnitude) with the time of the frame being
    analysed; not the activity pings. */
class DeliveredCodes : public GestureProcessor
{
public:
    void beginGesture() override {}
    void processGesture(GestureCode code, float value) override
    {
        // A zero value is a release, and ping-category codes are activity pings; both are skipped.
        // Everything else is stamped with now, which run() sets before it analyses each frame.
        if (value != 0.0f && gestureCategory(code) != GestureCategory::ping)
            events.push_back({code, now});
    }
    void endGesture() override {}

    // Timestamp in microseconds of the frame being analysed; run() assigns it before each
    // analyseFrame call, and codes keep whatever value it had when they were posted.
    std::int64_t now = 0;
    std::vector<DialectScore::Event> events;
};

// Absolute difference computed in unsigned arithmetic, so extreme inputs cannot overflow: a =
// INT64_MAX and b = -1 give 2^63.
std::uint64_t distance(std::int64_t a, std::int64_t b) noexcept
{
    return a >= b ? static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)
                  : static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
}

// Rounded percentage for the tables, e.g. part 2 of whole 3 gives "67%"; a zero whole gives "-"
// instead of dividing by zero.
std::string percent(int part, int whole)
{
    if (whole == 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof(text), "%.0f%%", 100.0 * part / whole);
    return text;
}
} // namespace

// Goes by gestureCategory, so codes of one category with any direction, count or hand share a
// kind; the result indexes Rows.
int DialectScore::kindOf(GestureCode code) noexcept
{
    switch (gestureCategory(code))
    {
    case GestureCategory::swipe:
        return swipes;
    case GestureCategory::circle:
        return circles;
    case GestureCategory::fingerTap:
        return fingerTaps;
    case GestureCategory::rapidMultiTaps:
        return rapidMultiTaps;
    default:
        return -1;
    }
}

// Indexed by Kind value; any other number gives an empty string, which formatJson would emit as an
// empty key.
const char* DialectScore::kindName(int kind) noexcept
{
    switch (kind)
    {
    case swipes:
        return "swipes";
    case circles:
        return "circles";
    case fingerTaps:
        return "finger taps";
    case rapidMultiTaps:
        return "multi-taps";
    default:
        return "";
    }
}

std::vector<DialectScore::Event> DialectScore::run(const std::vector<std::string>& messages,
                                                   const std::function<void(LeapHandler&)>& setUp)
{
    // The processor is registered before any frame is analysed, so it sees every code from the
    // first frame on.
    GestureQueue queue;
    DeliveredCodes codes;
    queue.addProcessor(&codes);
    LeapHandler leap(queue);
    // setUp runs before the first message, so tuned trackers apply to every frame of the run.
    if (setUp)
        setUp(leap);

    // As on a live connection: the service's gestures where it sends them, else
    // the built-in recognition's with the service's own settings, all four types
    // enabled as the trackers enable them.
    Leap::FramePreparer preparer{Leap::Config{}};
    // One bit per gesture type, shifted by the type's number, so all four recognisers stay active.
    preparer.setEnabledTypes(
        (1u << Leap::Gesture::TYPE_SWIPE) | (1u << Leap::Gesture::TYPE_CIRCLE) |
        (1u << Leap::Gesture::TYPE_KEY_TAP) | (1u << Leap::Gesture::TYPE_SCREEN_TAP));
    PendingFrames pending;
    // Messages take the same parsing path as on a live connection; the frames it makes land in
    // pending through the sink.
    Leap::LiveSession session;
    session.setSink(&pending);
    session.beginConnection();

    queue.dispatch(); // the queue's reader starts idle
    // Drains every frame that the last message produced. Each frame is prepared, its timestamp is
    // written to codes.now, and it is analysed; the queue is dispatched before the next frame, so
    // every delivered code carries the time of the frame that posted it.
    const auto analyse = [&]
    {
        while (!pending.frames.empty())
        {
            auto records = std::move(pending.frames.front());
            pending.frames.pop_front();
            const auto frame = preparer.prepare(std::move(records), true);
            codes.now = frame.timestamp();
            leap.analyseFrame(frame);
            queue.dispatch();
        }
    };
    for (const auto& message : messages)
    {
        session.handleMessage(message);
        analyse();
    }
    session.setConnected(false); // the hands go as at the end of a connection
    // Analyses whatever frames the disconnect produced before teardown, so codes raised by hands
    // leaving still count.
    analyse();
    // The sink and the processor are locals of this call, so they are detached before the handler
    // stops and the events are returned.
    session.setSink(nullptr);
    queue.removeProcessor(&codes);
    leap.stop();
    return codes.events;
}

DialectScore::Rows DialectScore::compare(const std::vector<Event>& classic,
                                         const std::vector<Event>& bridge)
{
    Rows rows{};
    // Marks bridge events already paired, so each bridge code matches at most one classic code.
    std::vector<bool> used(bridge.size(), false);
    for (const auto& c : classic)
    {
        const int kind = kindOf(c.code);
        // Codes of no finger kind count in no row.
        if (kind < 0)
            continue;
        Row& row = rows[static_cast<std::size_t>(kind)];
        ++row.classic;
        // The earliest bridge code of the same kind still free within the window.
        std::size_t found = bridge.size();
        bool sameKindNearby = false;
        // Scans bridge events in list order, which is run order. For a classic swipe at 1000000
        // µs, the same code at 1400000 is 400000 away and matches, while one at 1600000 is outside
        // the 500000 window and is skipped.
        for (std::size_t i = 0; i < bridge.size(); ++i)
        {
            if (distance(bridge[i].time, c.time) > static_cast<std::uint64_t>(matchWindow))
                continue;
            if (!used[i] && bridge[i].code == c.code)
            {
                found = i;
                break;
            }
            // Only bridge events scanned before the match, or all of them when nothing matched,
            // can set this. It needs the same category and hand but a different code.
            sameKindNearby =
                sameKindNearby || (bridge[i].code != c.code &&
                                   gestureCategory(bridge[i].code) == gestureCategory(c.code) &&
                                   gestureHand(bridge[i].code) == gestureHand(c.code));
        }
        if (found < bridge.size())
        {
            used[found] = true;
            ++row.matched;
        }
        else
        {
            ++row.missed;
            // A miss adds at most one to otherCode, however many nearby codes of the same kind
            // there were.
            row.otherCode += sameKindNearby ? 1 : 0;
        }
    }
    // Counts every bridge code of a finger kind; those the first pass left unused are the extras.
    for (std::size_t i = 0; i < bridge.size(); ++i)
    {
        const int kind = kindOf(bridge[i].code);
        if (kind < 0)
            continue;
        Row& row = rows[static_cast<std::size_t>(kind)];
        ++row.bridge;
        row.extra += used[i] ? 0 : 1;
    }
    return rows;
}

std::string DialectScore::formatTable(const Rows& rows, const std::string& title)
{
    std::string text = title + "\n";
    char line[200];
    std::snprintf(line, sizeof(line), "  %-12s %8s %7s %8s %7s %8s %7s %8s %10s\n", "kind",
                  "classic", "bridge", "matched", "recall", "missed", "extra", "extras%",
                  "other code");
    text += line;
    for (int kind = 0; kind < numKinds; ++kind)
    {
        const Row& row = rows[static_cast<std::size_t>(kind)];
        // Recall and extras% are both shares of the classic count, so extras% can exceed 100%.
        std::snprintf(line, sizeof(line), "  %-12s %8d %7d %8d %7s %8d %7d %8s %10d\n",
                      kindName(kind), row.classic, row.bridge, row.matched,
                      percent(row.matched, row.classic).c_str(), row.missed, row.extra,
                      percent(row.extra, row.classic).c_str(), row.otherCode);
        text += line;
    }
    return text;
}

std::string DialectScore::formatJson(const Rows& rows, const std::string& recording)
{
    // Keys are the kindName strings, so one key is "finger taps" with a space.
    std::string json = "{\"recording\":" + ReplayOutput::quote(juce::String(recording));
    for (int kind = 0; kind < numKinds; ++kind)
    {
        const Row& row = rows[static_cast<std::size_t>(kind)];
        json += std::string(",\"") + kindName(kind) +
                "\":{\"classic\":" + std::to_string(row.classic) +
                ",\"bridge\":" + std::to_string(row.bridge) +
                ",\"matched\":" + std::to_string(row.matched) +
                ",\"missed\":" + std::to_string(row.missed) +
                ",\"extra\":" + std::to_string(row.extra) +
                ",\"otherCode\":" + std::to_string(row.otherCode) + "}";
    }
    return json + "}";
}

// Sums each kind across recordings into total, then adds a bold totals line and a line of recall
// and extras shares computed from those totals rather than averaged per recording.
std::string DialectScore::formatSummary(const std::vector<std::pair<std::string, Rows>>& scored)
{
    std::string text = "| recording |";
    std::string rule = "|---|";
    for (int kind = 0; kind < numKinds; ++kind)
    {
        text += std::string(" ") + kindName(kind) + ": matched/classic, missed, extra |";
        rule += "---|";
    }
    text += "\n" + rule + "\n";
    Rows total{};
    const auto cells = [](const Row& row)
    {
        return " " + std::to_string(row.matched) + "/" + std::to_string(row.classic) + ", " +
               std::to_string(row.missed) + ", " + std::to_string(row.extra) + " |";
    };
    for (const auto& [path, rows] : scored)
    {
        // Only the file name is shown: "rec/a.json" becomes "a.json", and a path without a slash
        // stays whole.
        const auto slash = path.find_last_of('/');
        text += "| " + (slash == std::string::npos ? path : path.substr(slash + 1)) + " |";
        for (int kind = 0; kind < numKinds; ++kind)
        {
            const auto& row = rows[static_cast<std::size_t>(kind)];
            auto& sum = total[static_cast<std::size_t>(kind)];
            sum.classic += row.classic;
            sum.bridge += row.bridge;
            sum.matched += row.matched;
            sum.missed += row.missed;
            sum.extra += row.extra;
            sum.otherCode += row.otherCode;
            text += cells(row);
        }
        text += "\n";
    }
    text += "| **all** |";
    for (const auto& row : total)
        text += cells(row);
    text += "\n| recall, extras |";
    for (const auto& row : total)
        text +=
            " " + percent(row.matched, row.classic) + ", " + percent(row.extra, row.classic) + " |";
    return text + "\n";
}

} // namespace korvana
