#include "HandTrackerRig.h"
#include "RecordingProcessor.h"
#include "document/DocumentConfig.h"
#include "gestures/GestureCode.h"
#include "gestures/GestureQueue.h"
#include "tracking/LeapHandler.h"
#include "tracking/leap/RecordedFrameSource.h"
#include "tracking/leap/Recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace korvana
{
namespace
{
using test::pair;

/** Plays one shared recording as fast as possible through a LeapHandler and
    returns every pair its events delivered (Done follow-ups included). */
std::vector<test::ProcessorCall> replay(const std::string& file,
                                        const std::function<void(LeapHandler&)>& configure)
{
    std::string error;
    const auto recording =
        Leap::Recording::load(std::string(KORVANA_RECORDINGS_DIR) + "/" + file, error);
    EXPECT_NE(recording, nullptr) << file << ": " << error;
    if (recording == nullptr)
        return {};

    GestureQueue queue;
    test::RecordingProcessor processor;
    queue.addProcessor(&processor);
    queue.dispatch(); // reader idle: the first flush hands over
    {
        LeapHandler handler(queue);
        configure(handler);
        Leap::RecordedFrameSource::Options options;
        options.pace = Leap::RecordedFrameSource::Pace::AsFastAsPossible;
        handler.getController().setFrameSource(
            std::make_unique<Leap::RecordedFrameSource>(recording, options));
        EXPECT_TRUE(handler.getController().waitForSourceToEnd(20000)) << file;
        handler.stop();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let the Done events fall due
    for (int i = 0; i < 3; ++i)
    {
        queue.dispatch();
        queue.flush();
    }
    queue.dispatch();
    return processor.pairs();
}

/** The codes of one category that were pressed (value 10 or 1), in order. */
std::vector<GestureCode> presses(const std::vector<test::ProcessorCall>& pairs, int category)
{
    std::vector<GestureCode> codes;
    for (const auto& p : test::ofCategory(pairs, category))
        if (p.value > 0.0f)
            codes.push_back(p.code);
    return codes;
}

/** Only the direction field of each code, for lists that ignore finger counts. */
std::vector<int> directions(const std::vector<GestureCode>& codes)
{
    std::vector<int> result;
    for (const auto code : codes)
        result.push_back(gestureDirection(code));
    return result;
}

constexpr int R = GestureHand::right;
constexpr int T = GestureMode::TriggerMode;
constexpr int S = GestureMode::SteeringMode;

TEST(ReplayRecording, GrabGivesOpenedAndClosedInTurn)
{
    // Two open-fist-open cycles of a still right hand, in trigger mode.
    const auto pairs =
        replay("grab.json", [](LeapHandler& h) { h.setStabilizeTriggerMode(false); });
    const GestureCode opened = R | GestureCategory::openness | T | GestureDirection::opened;
    const GestureCode closed = R | GestureCategory::openness | T | GestureDirection::closed;
    // When the recording ends the source goes away and the hand is let go: its
    // openness goes back to none.
    const GestureCode none = R | GestureCategory::openness | T | GestureDirection::opennessNone;
    EXPECT_EQ(presses(pairs, GestureCategory::openness),
              (std::vector<GestureCode>{opened, closed, opened, closed, opened, none}));
    EXPECT_EQ(presses(pairs, GestureCategory::presence),
              std::vector<GestureCode>{R | GestureCategory::presence});
    EXPECT_TRUE(presses(pairs, GestureCategory::swipe).empty());
}

TEST(ReplayRecording, WaveGivesSwipesToTheLeftAndRight)
{
    // About 2.5 swings in one second: a short gesture interval lets them through.
    const auto pairs = replay("wave.json",
                              [](LeapHandler& h)
                              {
                                  h.setStabilizeTriggerMode(false);
                                  h.setMinimalGestureInterval(0.1f);
                              });
    EXPECT_EQ(directions(presses(pairs, GestureCategory::swipe)),
              (std::vector<int>{GestureDirection::swipeLeft, GestureDirection::swipeRight,
                                GestureDirection::swipeLeft}));
    EXPECT_TRUE(presses(pairs, GestureCategory::circle).empty());
}

TEST(ReplayRecording, WaveWithTheDefaultIntervalKeepsSwipesHalfASecondApart)
{
    const auto pairs =
        replay("wave.json", [](LeapHandler& h) { h.setStabilizeTriggerMode(false); });
    const auto swipes = presses(pairs, GestureCategory::swipe);
    EXPECT_GE(swipes.size(), 1u);
    EXPECT_LE(swipes.size(), 2u); // the recording lasts under a second
}

TEST(ReplayRecording, GunInSteeringModeMovesAndInclinesUpward)
{
    // The palm rises about 60 mm and pitches up about 40 degrees, then returns.
    const auto pairs = replay(
        "gun.json",
        [](LeapHandler& h)
        {
            h.applyDocumentConfig(
                DocumentConfig().withRightDefaultToTriggerMode(false).withRightYaxisMoveLikeGamepad(
                    true));
        });
    const auto modes = presses(pairs, GestureCategory::tracking);
    ASSERT_GE(modes.size(), 2u);
    EXPECT_EQ(modes[0], R | GestureCategory::tracking | GestureMode::SteeringStabilization);
    EXPECT_EQ(modes[1], R | GestureCategory::tracking | S);
    const auto moves = presses(pairs, GestureCategory::move);
    EXPECT_NE(
        std::find(moves.begin(), moves.end(), R | GestureCategory::move | GestureDirection::moveUp),
        moves.end());
    const auto inclines = presses(pairs, GestureCategory::incline);
    EXPECT_NE(std::find(inclines.begin(), inclines.end(),
                        R | GestureCategory::incline | S | GestureDirection::inclineUpward),
              inclines.end());
}

} // namespace
} // namespace korvana
