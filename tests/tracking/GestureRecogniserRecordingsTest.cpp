// The built-in recogniser against the tracking service's own gestures in real
// recordings (their copies in tests/data/recordings): the service's default
// thresholds, the service's gestures set aside and ours matched to them. These
// recordings are where the recogniser was developed, so the figures guard against
// losing what it finds; how it does on motion it has never seen is what the
// leave-one-out figures of korvana-gesture-check show.

#include "GestureCheck.h"

#include "tracking/leap/Gesture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace korvana
{
namespace
{
const std::string recordings = KORVANA_RECORDINGS_DIR;

/** All recordings copied with the service's gestures in them. */
const char* const files[] = {
    "wave.json",
    "confidence-demo.json",
    "Waiting-110fps.json",
    "test-paddle-rightwards.json",
    "script-swipes-taps.json",
    "handy-v1.json",
    "hello-circles.json",
    "clips/basic_dataset_rhand_lswipe-4.json",
    "clips/rhand-uswipe_swipe-up_palm-up-2.json",
    "clips/rhand-dswipe_swipe-down_index-3.json",
    "clips/basic_dataset_rhand_crotate-1.json",
};

GestureCheck::Score scoreAll()
{
    GestureCheck::Score total;
    for (const char* file : files)
    {
        std::string error;
        const auto recording = Leap::Recording::load(recordings + "/" + file, error);
        EXPECT_NE(recording, nullptr) << file << ": " << error;
        if (recording == nullptr)
            continue;
        const auto score = GestureCheck::score(*recording, Leap::Config(), {});
        for (const int type : GestureScore::types)
            for (auto* rows : {&total.gestures, &total.strokes})
            {
                const auto& from = rows == &total.gestures ? score.gestures : score.strokes;
                const auto it = from.find(type);
                if (it == from.end())
                    continue;
                (*rows)[type].expected += it->second.expected;
                (*rows)[type].found += it->second.found;
                (*rows)[type].extras += it->second.extras;
            }
    }
    return total;
}
} // namespace

TEST(GestureRecogniserRecordingsTest, FindsMostOfTheServicesGesturesWithFewExtras)
{
    const auto total = scoreAll();
    std::printf("%s", GestureScore::formatTable(total.gestures, total.strokes,
                                                "copied recordings, service thresholds")
                          .c_str());
    struct Bound
    {
        int type;
        double minRecall, maxExtras; // shares of the service's gestures
    };
    for (const auto& b :
         {Bound{Leap::Gesture::TYPE_SWIPE, 0.85, 0.35}, Bound{Leap::Gesture::TYPE_CIRCLE, 0.6, 0.6},
          Bound{Leap::Gesture::TYPE_KEY_TAP, 0.65, 0.5}})
    {
        SCOPED_TRACE(b.type);
        const auto& row = total.gestures.at(b.type);
        ASSERT_GT(row.expected, 0);
        EXPECT_GE(row.found, b.minRecall * row.expected);
        EXPECT_LE(row.extras, b.maxExtras * row.expected);
    }
}

TEST(GestureRecogniserRecordingsTest, LeaveOneOutChoosesOnTheOtherGroupsOnly)
{
    std::ostringstream out, err;
    // Two groups: one recording, and a directory of clips.
    const int status =
        GestureCheck::run({"--leave-one-out", "--vary", "tapReturn=0.3,0.5",
                           recordings + "/script-swipes-taps.json", recordings + "/clips"},
                          out, err);
    EXPECT_EQ(status, 0) << err.str();
    const std::string text = out.str();
    const auto looAt = text.find("Leave one out");
    ASSERT_NE(looAt, std::string::npos) << text;
    // Every recording is listed with the values chosen without its group.
    for (const char* name : {"script-swipes-taps.json", "basic_dataset_rhand_lswipe-4.json",
                             "rhand-dswipe_swipe-down_index-3"})
        EXPECT_NE(text.find(name, looAt), std::string::npos) << name;
    EXPECT_NE(text.find("tapReturn=", looAt), std::string::npos);

    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--vary", "noSuchValue=1,2", recordings + "/wave.json"},
          std::vector<std::string>{"--set", "tapReturn=a", recordings + "/wave.json"},
          std::vector<std::string>{recordings + "/no-such-recording.json"},
          std::vector<std::string>{}})
    {
        std::ostringstream quiet, problems;
        EXPECT_NE(GestureCheck::run(bad, quiet, problems), 0);
        EXPECT_FALSE(problems.str().empty());
    }
}

TEST(GestureRecogniserRecordingsTest, LeaveOneOutPrefersRecallWhileExtrasStayWithinAQuarter)
{
    // Scores of one type (key taps) for two choices of values: the merit must
    // prefer the first. Extras up to a quarter of the expected cost nothing, those
    // beyond count against what was found.
    struct Case
    {
        const char* what;
        GestureScore::Row better, worse;
    };
    const Case cases[] = {
        {"more found, extras within a quarter", {10, 9, 2}, {10, 7, 0}},
        {"more found, extras just at a quarter", {20, 18, 5}, {20, 15, 0}},
        {"fewer extras beyond the quarter", {10, 7, 0}, {10, 10, 8}},
        {"same found, fewer extras beyond the quarter", {10, 8, 3}, {10, 8, 5}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        GestureCheck::Score better, worse;
        better.gestures[Leap::Gesture::TYPE_KEY_TAP] = c.better;
        worse.gestures[Leap::Gesture::TYPE_KEY_TAP] = c.worse;
        EXPECT_GT(GestureCheck::merit({&better}), GestureCheck::merit({&worse}));
    }
}

TEST(GestureRecogniserRecordingsTest, TheListShowsWhereEachGestureBeganAndStopped)
{
    std::ostringstream out, err;
    ASSERT_EQ(GestureCheck::run({"--list", recordings + "/wave.json"}, out, err), 0) << err.str();
    // "  0.182 service  keyTap     pointable 113 hand 11 gesture 74 from 0.182"
    std::istringstream lines(out.str());
    std::string line;
    int listed = 0, swipesUnderWay = 0;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        double stop = 0.0, start = 0.0;
        std::string side, type, pointable, hand, gesture, from;
        int pointableId = 0, handId = 0, gestureId = 0;
        if (!(words >> stop >> side >> type >> pointable >> pointableId >> hand >> handId >>
              gesture >> gestureId >> from >> start))
            continue;
        SCOPED_TRACE(line);
        ++listed;
        EXPECT_TRUE(side == "service" || side == "ours");
        EXPECT_EQ(from, "from");
        EXPECT_LE(start, stop);
        if (type == "keyTap" || type == "screenTap")
        {
            EXPECT_EQ(start, stop); // taps appear once, already stopped
        }
        if (type == "swipe" && stop - start > 0.05)
            ++swipesUnderWay;
    }
    EXPECT_GT(listed, 20);
    EXPECT_GT(swipesUnderWay, 8);
}

} // namespace korvana
