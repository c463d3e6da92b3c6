#pragma once

#include "gestures/GestureCode.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace korvana
{

class LeapHandler;

/** Compares what reaches the actions from the same motion in the two dialects of
    the tracking service: the messages of the classic service (with its own
    gestures) and those of the WebSocket bridge (without, so that the built-in
    recognition finds them) each go through the live source's reading, the
    controller's frame preparation, the hand trackers and the gesture queue, and
    the finger gesture codes delivered (swipes, circles, finger taps, rapid
    multi-taps) are matched: a bridge code matches a classic one when the codes
    are equal and they came within matchWindow of each other; each matches at
    most one. The run is synchronous: each code is stamped with the timestamp of
    the frame that posted it. */
class DialectScore
{
public:
    struct Event
    {
        GestureCode code = 0;
        std::int64_t time = 0; // frame timestamp, microseconds
    };

    enum Kind
    {
        swipes,
        circles,
        fingerTaps,
        rapidMultiTaps,
        numKinds
    };

    struct Row
    {
        int classic = 0;   // codes delivered from the classic service's messages
        int bridge = 0;    // codes delivered from the bridge's
        int matched = 0;   // classic codes the bridge delivered too
        int missed = 0;    // classic codes it did not
        int extra = 0;     // bridge codes that match none
        int otherCode = 0; // missed ones for which the bridge gave the same kind and
                           // hand within the window, with another direction or count
    };
    using Rows = std::array<Row, numKinds>;

    /** Half a second: the trackers' default minimal interval between gestures of a
        hand, so two codes of one kind and hand this close are one gesture seen at
        two moments (a recogniser may report a stop or a revolution later than the
        service does), not two gestures. Microseconds. */
    static constexpr std::int64_t matchWindow = 500000;

    /** The codes that the messages (as a service sends them, first to last) bring
        to the actions, pressed or with a magnitude (not the releases, not the
        activity pings). setUp tunes the hand trackers before the first frame, as
        preferences would. compare() looks at the finger gestures among them. */
    static std::vector<Event> run(const std::vector<std::string>& messages,
                                  const std::function<void(LeapHandler&)>& setUp = {});

    static Rows compare(const std::vector<Event>& classic, const std::vector<Event>& bridge);

    static const char* kindName(int kind) noexcept;
    /** The kind of a finger gesture code, or -1 for other codes. */
    static int kindOf(GestureCode code) noexcept;

    /** One line per kind, for people. */
    static std::string formatTable(const Rows& rows, const std::string& title);
    /** The same as one line of JSON. */
    static std::string formatJson(const Rows& rows, const std::string& recording);
    /** A Markdown table of several recordings, one line each with matched of
        classic, missed and extra per kind, and their totals with recall and the
        share of extras. */
    static std::string formatSummary(const std::vector<std::pair<std::string, Rows>>& scored);
};

} // namespace korvana
