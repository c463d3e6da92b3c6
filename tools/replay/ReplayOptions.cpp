/*
 * Turns korvana-replay's arguments into a ReplayOptions in two passes: a loop that reads each
 * option, with its value where it takes one, and takes any other word as a recording; then checks
 * that the options fit together. Numbers are accepted only when the whole word is one and lies in
 * range. The caller's options change only when both passes succeed; otherwise error holds the
 * first failure's message.
 */
#include "ReplayOptions.h"

#include <cmath>
#include <cstdlib>

namespace korvana
{

namespace
{
// Accepts only a whole base-10 number from low to high. Words over nine characters are refused
// before strtol, so the value always fits an int. For example, with 1 to 65535, "7000" gives 7000,
// while "65536" and "70a" are refused.
bool readInt(const std::string& text, int low, int high, int& out)
{
    if (text.empty() || text.size() > 9)
        return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

// Works like readInt for decimals. strtod also reads words such as inf and nan, which the isfinite
// test refuses. With 0.001 to 86400, "0" fails the low bound, so a zero duration cannot be given.
bool readDouble(const std::string& text, double low, double high, double& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value) || value < low || value > high)
        return false;
    out = value;
    return true;
}

// Adds one Print bit per comma-separated kind by ORing into bits, so a repeated --print adds to
// the earlier one; one unknown kind fails the whole value. The first three bits equal 1 shifted by
// ReplayOutput's gestures, events and input, which is what ReplayOutput::wants tests; printScore
// lies above them.
bool readPrint(const std::string& text, int& bits)
{
    juce::StringArray kinds;
    kinds.addTokens(juce::String(text), ",", "");
    // A value that yields no kinds is refused, rather than printing nothing.
    if (kinds.isEmpty())
        return false;
    for (const auto& kind : kinds)
    {
        if (kind == "gestures")
            bits |= ReplayOptions::printGestures;
        else if (kind == "events")
            bits |= ReplayOptions::printEvents;
        else if (kind == "input")
            bits |= ReplayOptions::printInput;
        else if (kind == "score")
            bits |= ReplayOptions::printScore;
        else
            return false;
    }
    return true;
}
} // namespace

bool ReplayOptions::parse(const std::vector<std::string>& args, ReplayOptions& out,
                          std::string& error)
{
    // Collected in a local copy that is assigned to out only at the end, so out is untouched on
    // any failure.
    ReplayOptions o;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        const bool hasNext = i + 1 < args.size();
        // Takes the next argument as the option's value, even one that starts with --, and moves i
        // past it; with nothing left it fails with a message naming the option.
        auto value = [&](std::string& into) -> bool
        {
            if (!hasNext)
            {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;

        if (arg == "--help" || arg == "-h")
            o.help = true;
        else if (arg == "--live")
        {
            o.live = true;
            // The next word is taken as the address only when it does not start with --: "--live
            // ADDRESS" sets it, while "--live --print input" leaves it empty.
            if (hasNext && args[i + 1].rfind("--", 0) != 0)
                o.liveAddress = args[++i];
        }
        else if (arg == "--profile")
        {
            if (!value(o.profile))
                return false;
        }
        else if (arg == "--print")
        {
            if (!value(v))
                return false;
            if (!readPrint(v, o.print))
                return (error = "--print takes gestures, events, input and score, separated by "
                                "commas"),
                       false;
        }
        else if (arg == "--ignore-recorded-gestures")
            o.ignoreRecordedGestures = true;
        else if (arg == "--score")
            o.score = true;
        else if (arg == "--serve")
        {
            o.serve = true;
            // An optional port; a word that is no number is the recording, unless
            // that was given already.
            if (hasNext && args[i + 1].rfind("-", 0) != 0)
            {
                const std::string& next = args[i + 1];
                const bool number = next.find_first_not_of("0123456789") == std::string::npos;
                if (number || !o.recording.empty())
                {
                    ++i;
                    if (!readInt(next, 1, 65535, o.servePort))
                        return (error = "--serve takes a port from 1 to 65535"), false;
                }
            }
        }
        else if (arg == "--loop")
            o.loop = true;
        else if (arg == "--dialect")
        {
            if (!value(v))
                return false;
            if (v != "classic" && v != "bridge")
                return (error = "--dialect is classic or bridge"), false;
            o.dialect = v == "bridge" ? Dialect::bridge : Dialect::classic;
            o.dialectGiven = true;
        }
        else if (arg == "--gesture-settings")
        {
            if (!value(v))
                return false;
            if (v != "service" && v != "application")
                return (error = "--gesture-settings is service or application"), false;
            o.serviceGestureSettings = v == "service";
        }
        else if (arg == "--inject")
            o.inject = true;
        else if (arg == "--speed")
        {
            if (!value(v))
                return false;
            if (v != "realtime" && v != "max")
                return (error = "--speed is realtime or max"), false;
            o.realtime = v == "realtime";
        }
        else if (arg == "--duration")
        {
            if (!value(v))
                return false;
            // The low bound keeps any given duration above 0, which the checks below use to tell
            // whether --duration was given.
            if (!readDouble(v, 0.001, 86400.0, o.durationSeconds))
                return (error = "--duration takes seconds, more than 0"), false;
        }
        else if (arg == "--hand-rule")
        {
            // The value is parsed into a local first, so handRule stays unset unless a valid rule
            // is given. The options below work the same way.
            int rule = 0;
            if (!value(v))
                return false;
            if (!readInt(v, 1, 7, rule))
                return (error = "--hand-rule takes a rule from 1 to 7"), false;
            o.handRule = rule;
        }
        else if (arg == "--min-interval")
        {
            double seconds = 0;
            if (!value(v))
                return false;
            if (!readDouble(v, 0.0, 10.0, seconds))
                return (error = "--min-interval takes seconds from 0 to 10"), false;
            o.minimalIntervalSeconds = seconds;
        }
        else if (arg == "--stabilize-trigger")
        {
            if (!value(v))
                return false;
            if (v != "on" && v != "off")
                return (error = "--stabilize-trigger is on or off"), false;
            o.stabilizeTriggerMode = v == "on";
        }
        else if (arg == "--openness-robustness")
        {
            int frames = 0;
            if (!value(v))
                return false;
            if (!readInt(v, 1, 100, frames))
                return (error = "--openness-robustness takes frames from 1 to 100"), false;
            o.opennessRobustness = frames;
        }
        else if (arg.rfind("-", 0) == 0)
        {
            error = "unknown option " + arg;
            return false;
        }
        else if (o.recording.empty())
            o.recording = arg;
        else
            o.moreRecordings.push_back(arg);
    }

    // Skipped for --help, so help succeeds whatever else is given. The checks run in order and the
    // first failure gives the message: --live and a recording exclude each other, --duration and
    // --loop need their mode, and several recordings need --score with --dialect bridge.
    if (!o.help)
    {
        if (o.live && !o.recording.empty())
            return (error = "give either a recording or --live, not both"), false;
        if (!o.live && o.recording.empty())
            return (error = "no recording given (or --live for the tracking service)"), false;
        if (!o.live && o.durationSeconds > 0)
            return (error = "--duration applies to --live only"), false;
        if (o.live && o.ignoreRecordedGestures)
            return (error = "--ignore-recorded-gestures applies to recordings only"), false;
        if (o.live && o.score)
            return (error = "--score applies to recordings only"), false;
        if ((o.print & printScore) != 0 && !o.score)
            return (error = "--print score needs --score"), false;
        if (o.loop && !o.serve)
            return (error = "--loop applies to --serve only"), false;
        if (!o.moreRecordings.empty() && !(o.score && o.dialectGiven))
            return (error = "more than one recording given (only --score --dialect takes several)"),
                   false;
        if (o.dialectGiven && !o.serve && !o.score)
            return (error = "--dialect applies to --serve and --score only"), false;
        if (o.dialectGiven && o.score && o.dialect != Dialect::bridge)
            return (error = "--score --dialect compares the bridge with the classic service: "
                            "give --dialect bridge"),
                   false;
        if (o.dialect == Dialect::bridge && o.serve && o.ignoreRecordedGestures)
            return (error = "--dialect bridge never sends gestures: no need for "
                            "--ignore-recorded-gestures"),
                   false;
        // Serving replays nothing, so options that shape a replay, its printing or scoring are
        // refused with it; --loop stays allowed, and so does --ignore-recorded-gestures with the
        // classic dialect.
        if (o.serve && (o.live || o.score || o.inject || o.print != 0 || !o.profile.empty()))
            return (error = "--serve only serves a recording: no --live, --score, --inject, "
                            "--print or --profile"),
                   false;
    }
    out = o;
    return true;
}

// The text is a string literal, so the returned pointer stays valid for the whole run.
const char* ReplayOptions::usage()
{
    return "usage: korvana-replay RECORDING.json [--serve [PORT]] | --live [ws://HOST:PORT/PATH]\n"
           "       korvana-replay --score --dialect bridge RECORDING.json...\n"
           "  --profile FILE.kvn           bindings to use (default: the default bindings)\n"
           "  --print gestures,events,input,score  JSON lines to print on standard output\n"
           "  --ignore-recorded-gestures   recognise gestures instead of the file's own\n"
           "  --gesture-settings service|application\n"
           "                               recogniser thresholds: the tracking service's\n"
           "                               defaults or the application's (default)\n"
           "  --score                      recognise the gestures and compare them with the\n"
           "                               file's own: recall and extras per type\n"
           "  --score --dialect bridge     the finger gestures that reach the actions when\n"
           "                               the recording comes from the classic service and\n"
           "                               from the WebSocket bridge: matched, missed, extra;\n"
           "                               with several recordings a table of all of them\n"
           "  --speed realtime|max         pace of a recording (default max)\n"
           "  --duration SECONDS           with --live: stop after this long\n"
           "  --hand-rule 1-7              hand assignment rule (default 2)\n"
           "  --min-interval SECONDS       minimal gesture interval (default 0.5)\n"
           "  --stabilize-trigger on|off   stabilise before trigger mode (default on)\n"
           "  --openness-robustness N      frames that must agree on openness\n"
           "  --inject                     send keyboard and mouse input to the X server\n"
           "  --serve [PORT]               serve the recording on 127.0.0.1 (default port\n"
           "                               6437) as the tracking service does, at its\n"
           "                               recorded pace, until stopped; with\n"
           "                               --ignore-recorded-gestures without its gestures\n"
           "  --loop                       with --serve: start over at the end\n"
           "  --dialect classic|bridge     with --serve: as the classic service (default) or\n"
           "                               as the current service's WebSocket bridge\n";
}

} // namespace korvana
