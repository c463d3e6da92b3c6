#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace korvana
{

/** The command line of korvana-replay. */
struct ReplayOptions
{
    enum Print
    {
        printGestures = 1,
        printEvents = 2,
        printInput = 4,
        printScore = 8
    };

    std::string recording;                   // a recording file, or
    std::vector<std::string> moreRecordings; // --score --dialect: the others
    bool live = false;                       // the tracking service
    std::string liveAddress;                 // empty: the service's usual address
    std::string profile;                     // a .kvn file; empty: the default bindings
    int print = 0;                           // Print bits
    bool ignoreRecordedGestures = false;
    bool realtime = false;      // --speed realtime (default max)
    bool inject = false;        // send the input to the X server
    double durationSeconds = 0; // live only: stop after this long (0: until interrupted)
    bool help = false;
    /** Compare the recognised gestures with the recording's own (implies
        ignoreRecordedGestures). */
    bool score = false;
    /** The recogniser's thresholds: the tracking service's defaults (true), with
        which the recordings were made, or the values the application sets. */
    bool serviceGestureSettings = false;
    /** Serve the recording on 127.0.0.1 in the tracking service's protocol
        instead of replaying it. */
    bool serve = false;
    int servePort = 6437; // the tracking service's own
    bool loop = false;    // with serve: start over at the end

    /** Which tracking service --serve plays, and --score compares with the
        classic one: the classic service or the current one's WebSocket bridge. */
    enum class Dialect
    {
        classic,
        bridge
    };
    Dialect dialect = Dialect::classic;
    bool dialectGiven = false;

    std::optional<int> handRule;                  // 1 to 7
    std::optional<double> minimalIntervalSeconds; // 0 to 10
    std::optional<bool> stabilizeTriggerMode;
    std::optional<int> opennessRobustness; // 1 to 100 frames

    /** Reads the arguments (without the program name); false with a message on
        any unknown, missing or out-of-range value. */
    static bool parse(const std::vector<std::string>& args, ReplayOptions& out, std::string& error);

    static const char* usage();
};

} // namespace korvana
