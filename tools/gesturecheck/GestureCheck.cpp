/*
 * Scores the built-in gesture recogniser against the service's gestures saved in recordings, and
 * searches a grid of tuning values for the best one. run reads the arguments into a base tuning, a
 * list of axes and recordings grouped by the argument that named them. It then either lists every
 * stop event (--list), or builds the grid and scores each recording once per grid point. It picks
 * the point with the highest merit and prints its table, and with --leave-one-out it does the same
 * per group from the shared score table. score replays each frame twice: first as recorded into
 * the service's collector, then with its gestures cleared and run through the recogniser into
 * ours.
 */
#include "GestureCheck.h"

#include "tracking/leap/Gesture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

namespace korvana
{

namespace
{
using Tuning = Leap::GestureRecogniser::Tuning;
using Row = GestureScore::Row;

// One bit per gesture type, passed to setEnabledTypes so that the recogniser reports all four
// kinds.
constexpr unsigned allTypes =
    (1u << Leap::Gesture::TYPE_SWIPE) | (1u << Leap::Gesture::TYPE_CIRCLE) |
    (1u << Leap::Gesture::TYPE_KEY_TAP) | (1u << Leap::Gesture::TYPE_SCREEN_TAP);

// Any value other than the first three types, unknown ones included, is printed as "screenTap".
const char* shortName(int type)
{
    switch (type)
    {
    case Leap::Gesture::TYPE_SWIPE:
        return "swipe";
    case Leap::Gesture::TYPE_CIRCLE:
        return "circle";
    case Leap::Gesture::TYPE_KEY_TAP:
        return "keyTap";
    default:
        return "screenTap";
    }
}

// Linear search of Tuning's field table that yields a pointer to member; an unknown name gives
// nullptr, which run rejects as a bad setting.
float Tuning::*fieldNamed(const std::string& name)
{
    for (int i = 0; i < Tuning::fieldCount; ++i)
        if (name == Tuning::fields[i].name)
            return Tuning::fields[i].value;
    return nullptr;
}

// group is the index of the non-option argument that named the file, so all recordings from one
// directory share a group.
struct Recorded
{
    std::string name;
    int group = 0;
    std::shared_ptr<const Leap::Recording> recording;
};

/** One tuning value varied over a list of values. */
struct Axis
{
    std::string name;
    // Stays null for an unknown name; run rejects such an axis before it is stored.
    float Tuning::*field = nullptr;
    std::vector<float> values;
};

void add(Row& total, const Row& row)
{
    total.expected += row.expected;
    total.found += row.found;
    total.extras += row.extras;
}

// A type missing from a score's map counts as an empty Row, so the total gets an entry for every
// type in GestureScore::types.
void add(GestureCheck::Score& total, const GestureCheck::Score& score)
{
    for (const int type : GestureScore::types)
    {
        add(total.gestures[type], score.gestures.count(type) ? score.gestures.at(type) : Row{});
        add(total.strokes[type], score.strokes.count(type) ? score.strokes.at(type) : Row{});
    }
}

// One fixed-width cell per type, as found/expected +extras: found 7, expected 10, extras 2 print
// as "    7/10   +2   ".
std::string cells(const GestureCheck::Score& score, bool strokes)
{
    std::string text;
    char cell[64];
    for (const int type : GestureScore::types)
    {
        const auto& rows = strokes ? score.strokes : score.gestures;
        const Row row = rows.count(type) ? rows.at(type) : Row{};
        std::snprintf(cell, sizeof(cell), " %4d/%-4d +%-4d", row.found, row.expected, row.extras);
        text += cell;
    }
    return text;
}

// Recall and extras as percentages of expected: 7 found and 2 extras of 10 print as 70% and 20%. A
// type with nothing expected prints a dash, which keeps the division away from zero.
std::string shares(const GestureCheck::Score& score, bool strokes)
{
    std::string text;
    char cell[64];
    for (const int type : GestureScore::types)
    {
        const auto& rows = strokes ? score.strokes : score.gestures;
        const Row row = rows.count(type) ? rows.at(type) : Row{};
        if (row.expected == 0)
            std::snprintf(cell, sizeof(cell), " %15s", "-");
        else
            std::snprintf(cell, sizeof(cell), "    %4.0f%% %4.0f%%",
                          100.0 * row.found / row.expected, 100.0 * row.extras / row.expected);
        text += cell;
    }
    return text;
}

// The label column is as wide as the one line() pads names to, so the headings sit over the cells.
std::string header()
{
    std::string text = "  recording                          ";
    char cell[64];
    for (const int type : GestureScore::types)
    {
        std::snprintf(cell, sizeof(cell), " %-15s", shortName(type));
        text += cell;
    }
    return text + "\n";
}

std::string line(const std::string& name, const std::string& values)
{
    char text[64];
    // Names are cut to 34 characters so the value columns stay aligned.
    std::snprintf(text, sizeof(text), "  %-34s ", name.substr(0, 34).c_str());
    return text + values + "\n";
}

// With axes a and b this gives "a=0.5 b=3", and with no axes an empty string.
std::string describe(const std::vector<Axis>& axes, const Tuning& tuning)
{
    std::string text;
    for (const auto& axis : axes)
    {
        std::ostringstream value;
        value << tuning.*(axis.field);
        text += (text.empty() ? "" : " ") + axis.name + "=" + value.str();
    }
    return text;
}

// Appends one float per comma-separated item: "1,2.5" gives 1 and 2.5, while "1x" or "1,,2" fails.
// Returns false when nothing was read.
bool parseValues(const std::string& text, std::vector<float>& values)
{
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
    {
        char* end = nullptr;
        const float v = std::strtof(item.c_str(), &end);
        // strtof on an empty item stops at the terminator and would pass the end check, so empty
        // items are rejected separately.
        if (item.empty() || end == nullptr || *end != '\0')
            return false;
        values.push_back(v);
    }
    return !values.empty();
}
/** Every stop of the service's and ours, in time order. */
void listStops(const Recorded& r, const Leap::Config& config, const Tuning& tuning,
               std::ostream& out)
{
    // A fresh recogniser per recording, so state from one recording never reaches the next.
    Leap::GestureRecogniser recogniser(config, tuning);
    recogniser.setEnabledTypes(allTypes);
    // Times are printed relative to the first frame, in seconds (microseconds times 1e-6).
    std::int64_t first = 0;
    // When each gesture was first seen, per side (ids of the two sides may clash).
    std::map<std::int32_t, std::int64_t> began[2];
    out << r.name << ":\n";
    for (int i = 0; i < r.recording->frameCount(); ++i)
    {
        // A copy, because the service's gestures are cleared from it below.
        Leap::FrameData frame = r.recording->frameRecords(i);
        if (i == 0)
            first = frame.timestamp;
        const auto print = [&](const char* side, std::map<std::int32_t, std::int64_t>& starts)
        {
            for (const auto& g : frame.gestures)
            {
                // emplace keeps the first timestamp seen for an id. Erasing the id at its stop
                // lets a reused id start afresh.
                const std::int64_t start = starts.emplace(g.id, frame.timestamp).first->second;
                if (g.state == Leap::Gesture::STATE_STOP)
                {
                    char text[200];
                    std::snprintf(text, sizeof(text),
                                  "  %8.3f %-8s %-10s pointable %d hand %d gesture %d from %.3f\n",
                                  double(frame.timestamp - first) * 1e-6, side, shortName(g.type),
                                  g.pointableIds.empty() ? -1 : g.pointableIds[0],
                                  g.handIds.empty() ? -1 : g.handIds[0], g.id,
                                  double(start - first) * 1e-6);
                    out << text;
                    starts.erase(g.id);
                }
            }
        };
        // The service's gestures are printed before they are cleared, then ours after process
        // fills the same frame.
        print("service", began[0]);
        frame.gestures.clear();
        recogniser.process(frame);
        print("ours", began[1]);
    }
}
} // namespace

GestureCheck::Score GestureCheck::score(const Leap::Recording& recording,
                                        const Leap::Config& config, const Tuning& tuning)
{
    // The recogniser is built per call, so each score starts from a clean state.
    Leap::GestureRecogniser recogniser(config, tuning);
    recogniser.setEnabledTypes(allTypes);
    GestureScore::Collector service, ours;
    for (int i = 0; i < recording.frameCount(); ++i)
    {
        Leap::FrameData frame = recording.frameRecords(i);
        // The service collector must see the frame before its gestures are cleared, or it would
        // record ours.
        service.add(frame);
        frame.gestures.clear();
        recogniser.process(frame);
        ours.add(frame);
    }
    Score s;
    // The service's first timestamp is the shared time origin for both detection lists.
    s.gestures =
        GestureScore::compare(service.detections(), ours.detections(), service.firstTimestamp());
    s.strokes = GestureScore::compareStrokes(service.detections(), ours.detections(),
                                             service.firstTimestamp());
    return s;
}

double GestureCheck::merit(const std::vector<const Score*>& scores)
{
    double merit = 0.0;
    for (const int type : GestureScore::types)
    {
        Row total;
        for (const auto* s : scores)
            if (s->gestures.count(type))
                add(total, s->gestures.at(type));
        // Extras up to a quarter of the expected are what the goals allow; only
        // those beyond cost, so that recall decides while extras stay in bounds.
        const double allowed = 0.25 * double(total.expected);
        // Expected 20, found 15, extras 8: allowed 5, excess 3, so the type adds (15 − 3) / 20 =
        // 0.6. With nothing expected, the divisor is 1, so any extras count in full.
        merit += (double(total.found) - std::max(0.0, double(total.extras) - allowed)) /
                 double(std::max(1, total.expected));
    }
    return merit;
}

int GestureCheck::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::vector<Axis> axes;
    Tuning base;
    bool leaveOneOut = false, strokes = false, list = false;
    std::vector<Recorded> recordings;
    int groups = 0;
    // Prints the usage and returns 2, so every caller can return usage() directly.
    const auto usage = [&err]()
    {
        err << "usage: korvana-gesture-check [--vary NAME=V,V,...]... [--set NAME=V]...\n"
               "         [--leave-one-out] [--strokes] [--list] RECORDING|DIRECTORY...\n"
               "tuning values:";
        for (int i = 0; i < Tuning::fieldCount; ++i)
            err << ' ' << Tuning::fields[i].name;
        err << '\n';
        return 2;
    };
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        if (arg == "--leave-one-out")
            leaveOneOut = true;
        else if (arg == "--strokes")
            strokes = true;
        else if (arg == "--list")
            list = true;
        else if ((arg == "--vary" || arg == "--set") && i + 1 < args.size())
        {
            // Consumes the next argument. Without one, the option fails the size check and is
            // rejected by the dash branch.
            const std::string setting = args[++i];
            const auto equals = setting.find('=');
            Axis axis;
            axis.name = setting.substr(0, equals);
            axis.field = fieldNamed(axis.name);
            // Rejects a missing "=", an unknown name, bad values, and a --set with anything but
            // exactly one value.
            if (equals == std::string::npos || axis.field == nullptr ||
                !parseValues(setting.substr(equals + 1), axis.values) ||
                (arg == "--set" && axis.values.size() != 1))
            {
                err << "korvana-gesture-check: bad " << arg << " " << setting << "\n";
                return usage();
            }
            // The grid is built only after all arguments are read, so --set changes every grid
            // point wherever it appears. A --vary of the same name still overrides it.
            if (arg == "--set")
                base.*(axis.field) = axis.values[0];
            else
                axes.push_back(axis);
        }
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else
        {
            std::vector<std::string> files;
            std::error_code error;
            // The error_code overloads keep unreadable paths from throwing; anything that is not a
            // directory is tried as a file.
            if (std::filesystem::is_directory(arg, error))
            {
                for (const auto& entry : std::filesystem::directory_iterator(arg, error))
                    if (entry.path().extension() == ".json")
                        files.push_back(entry.path().string());
                // Sorted, so row order does not depend on directory iteration order.
                std::sort(files.begin(), files.end());
            }
            else
                files.push_back(arg);
            for (const auto& file : files)
            {
                std::string problem;
                auto recording = Leap::Recording::load(file, problem);
                if (recording == nullptr)
                {
                    err << "korvana-gesture-check: cannot read " << file << ": " << problem << "\n";
                    return 1;
                }
                if (!recording->hasGestures())
                    continue; // nothing of the service's to compare with
                recordings.push_back({std::filesystem::path(file).filename().string(), groups,
                                      std::move(recording)});
            }
            // Counted per argument even when all its files are skipped, so some group numbers may
            // have no recordings.
            ++groups;
        }
    }
    if (recordings.empty())
        return usage();

    const Leap::Config config; // the service's defaults
    if (list)
    {
        for (const auto& r : recordings)
            listStops(r, config, base, out);
        return 0;
    }

    // Every point of the grid, each recording scored once per point.
    std::vector<Tuning> grid{base};
    // Each axis multiplies the grid: axes of 3 and 4 values give 12 points, with the last axis
    // varying fastest. With no axes the grid is just the base tuning.
    for (const auto& axis : axes)
    {
        std::vector<Tuning> wider;
        for (const auto& t : grid)
            for (const float v : axis.values)
            {
                Tuning changed = t;
                changed.*(axis.field) = v;
                wider.push_back(changed);
            }
        grid = std::move(wider);
    }
    // scores[g][r] belongs to grid point g and recording r, in the order of recordings.
    std::vector<std::vector<Score>> scores(grid.size());
    for (std::size_t g = 0; g < grid.size(); ++g)
        for (const auto& r : recordings)
            scores[g].push_back(score(*r.recording, config, grid[g]));

    // The point that does best on a set of recordings.
    const auto best = [&](const std::function<bool(const Recorded&)>& use)
    {
        // Starting from −1e300 means the first point is always taken. A later point wins only by
        // more than 1e-9, so near ties keep the earlier point.
        std::size_t chosen = 0;
        double top = -1e300;
        for (std::size_t g = 0; g < grid.size(); ++g)
        {
            std::vector<const Score*> used;
            for (std::size_t r = 0; r < recordings.size(); ++r)
                if (use(recordings[r]))
                    used.push_back(&scores[g][r]);
            const double m = merit(used);
            if (m > top + 1e-9)
            {
                top = m;
                chosen = g;
            }
        }
        return chosen;
    };

    const std::size_t overall = best([](const Recorded&) { return true; });
    out << "With " << (axes.empty() ? "the values in use" : describe(axes, grid[overall]))
        << (strokes ? ", stroke by stroke" : ", gesture by gesture")
        << " (found/expected +extras):\n"
        << header();
    Score total;
    for (std::size_t r = 0; r < recordings.size(); ++r)
    {
        out << line(recordings[r].name, cells(scores[overall][r], strokes));
        add(total, scores[overall][r]);
    }
    out << line("all", cells(total, strokes)) << line("recall, extras", shares(total, strokes));

    if (leaveOneOut)
    {
        out << "\nLeave one out: each group scored with the values that do best on the "
               "others:\n"
            << header();
        Score heldOut;
        for (int group = 0; group < groups; ++group)
        {
            const std::size_t chosen =
                best([group](const Recorded& r) { return r.group != group; });
            for (std::size_t r = 0; r < recordings.size(); ++r)
                if (recordings[r].group == group)
                {
                    out << line(recordings[r].name, cells(scores[chosen][r], strokes) + "  " +
                                                        describe(axes, grid[chosen]));
                    // Held-out scores are summed over groups, each scored with the values chosen
                    // without it.
                    add(heldOut, scores[chosen][r]);
                }
        }
        out << line("all", cells(heldOut, strokes))
            << line("recall, extras", shares(heldOut, strokes));
    }
    return 0;
}

} // namespace korvana
