#pragma once

#include "tracking/leap/FrameData.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace korvana
{

/** Compares recognised gestures with the ones the tracking service reported for
    the same frames. Each gesture counts once, when it stops (taps only ever
    appear stopped). A recognised gesture matches one of the service's when it
    has the same type and hand and stopped within 150 ms of it; each gesture
    matches at most one other. A service circle that was already under way when
    the recording began (seen first within its first 250 ms) is left out, and so
    is whatever matched it.

    The same comparison at the level of strokes counts the gestures of one type
    and hand whose stops lie within 150 ms of the first stop of a stroke as that
    one stroke (one movement of the hand that the service reports once for each
    finger), and pairs strokes of which some stops lie within 150 ms. */
class GestureScore
{
public:
    /** One gesture, as seen when it stopped. */
    struct Detection
    {
        int type = 0;
        std::int32_t hand = -1;
        std::int64_t startTime = 0; // first frame that carried it
        std::int64_t stopTime = 0;
    };

    /** Gathers the stopped gestures of a stream of frames. */
    class Collector
    {
    public:
        void add(const Leap::FrameData& frame);
        const std::vector<Detection>& detections() const noexcept { return found; }
        /** Timestamp of the first frame added (0 before any). */
        std::int64_t firstTimestamp() const noexcept { return first; }

    private:
        std::map<std::int32_t, std::int64_t> startTimes; // gesture id -> first seen
        std::vector<Detection> found;
        std::int64_t first = 0;
        bool any = false;
    };

    struct Row
    {
        int expected = 0; // the service's gestures that count
        int found = 0;    // of those, matched by a recognised one
        int extras = 0;   // recognised gestures that matched none
    };

    /** The scored types in table order: swipe, circle, key tap, screen tap. */
    static constexpr std::array<int, 4> types{1, 4, 6, 5};

    /** Scores the recognised gestures against the service's; recordingStart is
        the timestamp of the recording's first frame. */
    static std::map<int, Row> compare(const std::vector<Detection>& service,
                                      const std::vector<Detection>& recognised,
                                      std::int64_t recordingStart);

    /** The same, stroke by stroke. */
    static std::map<int, Row> compareStrokes(const std::vector<Detection>& service,
                                             const std::vector<Detection>& recognised,
                                             std::int64_t recordingStart);

    /** A table for people: one line per type with recall and extras, gesture by
        gesture, and the stroke figures beside them. */
    static std::string formatTable(const std::map<int, Row>& gestures,
                                   const std::map<int, Row>& strokes, const std::string& title);
    /** The same as one line of JSON: {"recording":...,"settings":...,"swipe":{...,
        "strokes":{...}},...}. */
    static std::string formatJson(const std::map<int, Row>& gestures,
                                  const std::map<int, Row>& strokes, const std::string& recording,
                                  const std::string& settings);

    static constexpr std::int64_t matchWindow = 150000;   // microseconds
    static constexpr std::int64_t strokeWindow = 150000;  // microseconds
    static constexpr std::int64_t leadInCircles = 250000; // microseconds
};

} // namespace korvana
