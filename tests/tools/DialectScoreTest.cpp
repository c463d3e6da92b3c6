// The comparison of what reaches the actions from the classic service and from the
// WebSocket bridge, on made-up codes and on recorded motion.

#include "DialectScore.h"
#include "BridgeFrameWriter.h"
#include "LoopbackTrackingServer.h"

#include "gestures/GestureCode.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
const std::string recordingsDir = KORVANA_RECORDINGS_DIR;

constexpr GestureCode swipeUp = 0x11712; // right hand, trigger mode, one finger
constexpr GestureCode swipeDown = 0x11722;
constexpr GestureCode circleRight = 0x11842;
constexpr GestureCode circleLeft = 0x11832;
constexpr GestureCode tap = 0x30902;
constexpr GestureCode leftSwipeUp = 0x11711;

std::vector<std::string> messages(const std::string& recording, bool bridge)
{
    std::vector<std::string> list;
    if (bridge)
        list.push_back(BridgeFrameWriter::versionMessage());
    else
    {
        list.push_back(LoopbackTrackingServer::versionMessage());
        list.push_back(LoopbackTrackingServer::deviceEvent(true, true));
    }
    for (const auto& frame : LoopbackTrackingServer::loadRecording(recordingsDir + "/" + recording))
        list.push_back(bridge ? BridgeFrameWriter::write(frame.json) : frame.json);
    return list;
}
} // namespace

TEST(DialectScore, MatchesEqualCodesWithinTheWindowEachOnce)
{
    using E = DialectScore::Event;
    const std::vector<E> classic{{swipeUp, 1000000}, {swipeUp, 1100000},     {circleRight, 2000000},
                                 {tap, 3000000},     {leftSwipeUp, 4000000}, {swipeDown, 5000000},
                                 {0x10421, 5000000}};  // not a finger gesture: not counted
    const std::vector<E> bridge{{swipeUp, 1050000},    // one of the two
                                {circleLeft, 2000000}, // the other way round
                                {swipeUp, 4000000},    // the other hand
                                {swipeDown, 5000000 + DialectScore::matchWindow}, // just in time
                                {swipeDown, 9000000}};                            // nothing like it
    const auto rows = DialectScore::compare(classic, bridge);
    const auto& swipes = rows[DialectScore::swipes];
    EXPECT_EQ(swipes.classic, 4);
    EXPECT_EQ(swipes.bridge, 4);
    EXPECT_EQ(swipes.matched, 2); // at 1 s and 5 s
    EXPECT_EQ(swipes.missed, 2);  // the second at 1.1 s, and the left hand's
    EXPECT_EQ(swipes.extra, 2);   // the right hand's at 4 s, and the one at 9 s
    EXPECT_EQ(swipes.otherCode, 0);
    const auto& circles = rows[DialectScore::circles];
    EXPECT_EQ(circles.classic, 1);
    EXPECT_EQ(circles.matched, 0);
    EXPECT_EQ(circles.missed, 1);
    EXPECT_EQ(circles.otherCode, 1);
    EXPECT_EQ(circles.extra, 1);
    EXPECT_EQ(rows[DialectScore::fingerTaps].missed, 1);
    EXPECT_EQ(rows[DialectScore::rapidMultiTaps].classic, 0);

    // One microsecond past the window is no match.
    const auto late =
        DialectScore::compare({{swipeDown, 0}}, {{swipeDown, DialectScore::matchWindow + 1}});
    EXPECT_EQ(late[DialectScore::swipes].matched, 0);
    EXPECT_EQ(late[DialectScore::swipes].extra, 1);
}

TEST(DialectScore, TheSameMotionGivesTheSameCodesInBothDialectsApartFromRecognisedGestures)
{
    // Hands seen and lost, modes, movement, openness, inclination and finger counts
    // come from the frames alone, which reach the trackers alike from either service.
    // Swipes, circles and taps are the service's or the built-in recognition's, and a
    // finger tap also lets the thumb go: those are compared by the score, not here.
    const auto sameInBoth = [](GestureCode code)
    {
        const int category = gestureCategory(code);
        return category != GestureCategory::swipe && category != GestureCategory::circle &&
               category != GestureCategory::fingerTap &&
               category != GestureCategory::rapidMultiTaps &&
               category != GestureCategory::thumbLift;
    };
    for (const char* recording : {"wave.json", "confidence-demo.json", "gun.json", "grab.json"})
    {
        SCOPED_TRACE(recording);
        std::vector<DialectScore::Event> fromClassic, fromBridge;
        for (const auto& e : DialectScore::run(messages(recording, false)))
            if (sameInBoth(e.code))
                fromClassic.push_back(e);
        for (const auto& e : DialectScore::run(messages(recording, true)))
            if (sameInBoth(e.code))
                fromBridge.push_back(e);
        ASSERT_GT(fromClassic.size(), 3u);
        ASSERT_EQ(fromClassic.size(), fromBridge.size());
        for (std::size_t i = 0; i < fromClassic.size(); ++i)
        {
            EXPECT_EQ(fromBridge[i].code, fromClassic[i].code) << i;
            EXPECT_EQ(fromBridge[i].time, fromClassic[i].time) << i;
        }
    }
}

} // namespace korvana
