// The comparison behind korvana-replay --score, and the recogniser measured with
// it on the shared recordings' circles.

#include "GestureScore.h"

#include "tracking/leap/FramePreparer.h"
#include "tracking/leap/Gesture.h"
#include "tracking/leap/Recording.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace korvana
{
namespace
{
// Leap's gesture type numbers double as indexes into the rows that GestureScore::compare and
// compareStrokes return, so rows[swipe] reads the swipe row.
constexpr int swipe = Leap::Gesture::TYPE_SWIPE;
constexpr int circle = Leap::Gesture::TYPE_CIRCLE;
constexpr int keyTap = Leap::Gesture::TYPE_KEY_TAP;

// Builds a detection from seconds, turned into microseconds by truncation; a negative or omitted
// start gives a gesture that starts where it stops. For example, at(swipe, 1, 1.0) gives start and
// stop 1000000.
GestureScore::Detection at(int type, int hand, double stopSeconds, double startSeconds = -1)
{
    const auto stop = static_cast<std::int64_t>(stopSeconds * 1e6);
    const auto start = startSeconds < 0 ? stop : static_cast<std::int64_t>(startSeconds * 1e6);
    // The brace order has to follow Detection's members: type, hand, start time, stop time.
    return {type, hand, start, stop};
}
} // namespace

// The service's list is what should be found and ours is what was found. The last argument of
// compare is the recording's first timestamp; 0 here leaves no circle out.
TEST(GestureScoreTest, MatchesSameTypeAndHandWithin150Milliseconds)
{
    const std::vector<GestureScore::Detection> service = {at(swipe, 1, 1.0), at(swipe, 1, 1.2),
                                                          at(swipe, 2, 2.0), at(keyTap, 1, 3.0),
                                                          at(keyTap, 1, 4.0)};
    const std::vector<GestureScore::Detection> ours = {
        at(swipe, 1, 1.15),  // matches the swipe at 1.0 (the earliest free one)
        at(swipe, 1, 1.3),   // matches the swipe at 1.2
        at(swipe, 1, 2.0),   // other hand than the service's swipe at 2.0: extra
        at(keyTap, 1, 3.16), // 160 ms late: extra, and the tap at 3.0 is missed
        at(circle, 1, 4.0),  // another type than the tap at 4.0: extra
    };
    // Per type, expected counts the service's gestures, found counts those paired with one of
    // ours, and extras counts ours left unpaired. Missed ones are expected minus found.
    auto rows = GestureScore::compare(service, ours, 0);
    EXPECT_EQ(rows[swipe].expected, 3);
    EXPECT_EQ(rows[swipe].found, 2);
    EXPECT_EQ(rows[swipe].extras, 1);
    EXPECT_EQ(rows[keyTap].expected, 2);
    EXPECT_EQ(rows[keyTap].found, 0);
    EXPECT_EQ(rows[keyTap].extras, 1);
    EXPECT_EQ(rows[circle].expected, 0);
    EXPECT_EQ(rows[circle].extras, 1);
}

// The trace: ours at 0.9 pairs with the service's 1.0 (100 ms), ours at 1.2 pairs with 1.1 (100
// ms), and 1.21 finds nothing free, so it is the one extra.
TEST(GestureScoreTest, EachGestureMatchesOnceAndAsManyAsPossibleArePaired)
{
    // Two of ours near two of the service's: pairing the first of ours with the
    // later service gesture would leave one of each unmatched.
    const std::vector<GestureScore::Detection> service = {at(swipe, 1, 1.0), at(swipe, 1, 1.1)};
    const std::vector<GestureScore::Detection> ours = {at(swipe, 1, 0.9), at(swipe, 1, 1.2),
                                                       at(swipe, 1, 1.21)};
    auto rows = GestureScore::compare(service, ours, 0);
    EXPECT_EQ(rows[swipe].found, 2);
    EXPECT_EQ(rows[swipe].extras, 1);
}

// The recording begins at 5 s. The service's first circle started 100 ms later, so it is left out,
// and ours at 5.2–5.35 overlaps only that circle, so it counts neither as found nor as extra. The
// pair starting at 6.6 and 6.7 is matched.
TEST(GestureScoreTest, CirclesAlreadyUnderWayWhenTheRecordingBeganAreLeftOut)
{
    const std::int64_t begin = 5000000;
    const std::vector<GestureScore::Detection> service = {
        at(circle, 1, 5.3, 5.1), // began within 250 ms: left out
        at(circle, 1, 7.0, 6.6)};
    // Ours matching the left-out circle counts neither way.
    const std::vector<GestureScore::Detection> ours = {at(circle, 1, 5.35, 5.2),
                                                       at(circle, 1, 7.1, 6.7)};
    auto rows = GestureScore::compare(service, ours, begin);
    EXPECT_EQ(rows[circle].expected, 1);
    EXPECT_EQ(rows[circle].found, 1);
    EXPECT_EQ(rows[circle].extras, 0);
}

// Each case checks both views of the same lists. In the third case, the stops at 1.0, 1.1, 1.2 and
// 1.3 split into the strokes {1.0, 1.1} and {1.2, 1.3}, because 1.2 lies more than 150 ms after
// 1.0. That gives 2 strokes, and ours at 1.05 finds the first.
TEST(GestureScoreTest, StrokesAreTheStopsOfOneTypeAndHandWithin150MillisecondsOfTheFirst)
{
    struct Case
    {
        const char* name;
        std::vector<GestureScore::Detection> service, ours;
        GestureScore::Row gestures, strokes; // expected, found, extras
    };
    const Case cases[] = {
        {"a stroke on four fingers, found on two",
         {at(swipe, 1, 1.00), at(swipe, 1, 1.01), at(swipe, 1, 1.02), at(swipe, 1, 1.03)},
         {at(swipe, 1, 1.10), at(swipe, 1, 1.12)},
         {4, 2, 0},
         {1, 1, 0}},
        {"taps on two fingers, ours on five",
         {at(keyTap, 1, 2.00), at(keyTap, 1, 2.01)},
         {at(keyTap, 1, 2.02), at(keyTap, 1, 2.03), at(keyTap, 1, 2.03), at(keyTap, 1, 2.04),
          at(keyTap, 1, 2.05)},
         {2, 2, 3},
         {1, 1, 0}},
        {"stops 0.1 s apart: a stroke is 150 ms from its first stop",
         {at(swipe, 1, 1.0), at(swipe, 1, 1.1), at(swipe, 1, 1.2), at(swipe, 1, 1.3)},
         {at(swipe, 1, 1.05)},
         {4, 1, 0},
         {2, 1, 0}},
        {"the other hand's stroke does not match",
         {at(swipe, 1, 1.0), at(swipe, 1, 1.01)},
         {at(swipe, 2, 1.0), at(swipe, 2, 1.01)},
         {2, 0, 2},
         {1, 0, 1}},
        {"strokes whose nearest stops lie 160 ms apart do not match",
         {at(swipe, 1, 1.0), at(swipe, 1, 1.1)},
         {at(swipe, 1, 1.26), at(swipe, 1, 1.3)},
         {2, 0, 2},
         {1, 0, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case uses a single type, so the first service detection's type names the row to
        // check.
        const int type = c.service.front().type;
        auto gestures = GestureScore::compare(c.service, c.ours, 0);
        auto strokes = GestureScore::compareStrokes(c.service, c.ours, 0);
        EXPECT_EQ(gestures[type].expected, c.gestures.expected);
        EXPECT_EQ(gestures[type].found, c.gestures.found);
        EXPECT_EQ(gestures[type].extras, c.gestures.extras);
        EXPECT_EQ(strokes[type].expected, c.strokes.expected);
        EXPECT_EQ(strokes[type].found, c.strokes.found);
        EXPECT_EQ(strokes[type].extras, c.strokes.extras);
    }
}

// Two swipe stops 10 ms apart against one of ours: as gestures 1 of 2 is found (recall 0.5, 50%),
// and as a single stroke 1 of 1 (recall 1.0). The table puts the stroke triple expected, found,
// extras in parentheses.
TEST(GestureScoreTest, TheTableAndTheJsonShowBothViews)
{
    const std::vector<GestureScore::Detection> service = {at(swipe, 1, 1.00), at(swipe, 1, 1.01)};
    const std::vector<GestureScore::Detection> ours = {at(swipe, 1, 1.02)};
    const auto gestures = GestureScore::compare(service, ours, 0);
    const auto strokes = GestureScore::compareStrokes(service, ours, 0);
    const std::string json = GestureScore::formatJson(gestures, strokes, "r.json", "service");
    EXPECT_NE(
        json.find("\"swipe\":{\"expected\":2,\"found\":1,\"recall\":0.5,\"extras\":0,"
                  "\"extrasShare\":0.0,\"strokes\":{\"expected\":1,\"found\":1,\"recall\":1.0,"),
        std::string::npos)
        << json;
    const std::string table = GestureScore::formatTable(gestures, strokes, "title");
    EXPECT_NE(table.find("swipe              2      1     50%       0       0%   (1 1 0)"),
              std::string::npos)
        << table;
}

TEST(GestureScoreTest, CollectsEachGestureOnceWhenItStops)
{
    Leap::FrameData frame;
    GestureScore::Collector collector;
    // Reuses one frame and clears its gestures on each call, so every frame carries exactly one
    // gesture, always with hand id 7.
    const auto add = [&](std::int64_t time, int id, int type, int state)
    {
        frame.timestamp = time;
        frame.gestures.clear();
        auto* g = frame.gestures.add();
        g->id = id;
        g->type = type;
        g->state = state;
        g->handIds.push_back(7);
        collector.add(frame);
    };
    // Circle 1 appears at 100 and stops at 300, so it yields one detection from 100 to 300. Its
    // start and update frames add nothing on their own.
    add(100, 1, circle, Leap::Gesture::STATE_START);
    add(200, 1, circle, Leap::Gesture::STATE_UPDATE);
    add(300, 1, circle, Leap::Gesture::STATE_STOP);
    // A tap seen only in its stop frame gets the stop frame's time as its start.
    add(400, 2, keyTap, Leap::Gesture::STATE_STOP);
    ASSERT_EQ(collector.detections().size(), 2u);
    EXPECT_EQ(collector.firstTimestamp(), 100);
    EXPECT_EQ(collector.detections()[0].startTime, 100);
    EXPECT_EQ(collector.detections()[0].stopTime, 300);
    EXPECT_EQ(collector.detections()[0].hand, 7);
    EXPECT_EQ(collector.detections()[1].startTime, 400);
}

// Each frame feeds two collectors. The recording's own gesture records go to theirs. A prepared
// copy of the same records goes to ours, with the recogniser limited to circles.
TEST(GestureScoreTest, TheRecogniserFindsEveryCircleOfTheSharedRecordings)
{
    // The tracking service's own circles, with its own default thresholds.
    for (const char* file :
         {"confidence-demo.json", "Waiting-110fps.json", "test-paddle-rightwards.json"})
    {
        SCOPED_TRACE(file);
        std::string error;
        auto recording =
            Leap::Recording::load(std::string(KORVANA_RECORDINGS_DIR) + "/" + file, error);
        ASSERT_NE(recording, nullptr) << error;
        Leap::FramePreparer preparer;
        // The enabled types form a bit mask indexed by gesture type number, so only the circle bit
        // is set.
        preparer.setEnabledTypes(1u << circle);
        GestureScore::Collector theirs, ours;
        for (int i = 0; i < recording->frameCount(); ++i)
        {
            const auto& records = recording->frameRecords(i);
            theirs.add(records);
            const auto frame = preparer.prepare(std::make_shared<Leap::FrameData>(records), false);
            ours.add(*frame.records());
        }
        // Passing theirs' first timestamp as the beginning leaves out circles the service already
        // had under way when the recording started.
        auto rows =
            GestureScore::compare(theirs.detections(), ours.detections(), theirs.firstTimestamp());
        const auto strokes = GestureScore::compareStrokes(theirs.detections(), ours.detections(),
                                                          theirs.firstTimestamp());
        // The table is printed for a person reading the test log; the assertions below need only
        // the circle counts.
        std::printf(
            "%s\n",
            GestureScore::formatTable(rows, strokes, std::string(file) + ", circles only").c_str());
        EXPECT_GT(rows[circle].expected, 0);
        EXPECT_EQ(rows[circle].found, rows[circle].expected);
    }
}

} // namespace korvana
