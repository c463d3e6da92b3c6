/*
 * Tests loading Leap recordings from the recordings directory and replaying them through a
 * Controller. Loading is checked for frame counts, timestamp order, both the object and packed
 * layouts, and refusal of broken JSON with a non-empty error. FrameParser::completeRecords is
 * checked for inferring the extended flag. The playback tests all follow one order: enable
 * gestures, add a LeapTestListener, hand a RecordedFrameSource to setFrameSource, wait for the
 * source to end, then inspect the listener's events and frames.
 */
#include "LeapTestListener.h"
#include "tracking/leap/Controller.h"
#include "tracking/leap/FrameParser.h"
#include "tracking/leap/RecordedFrameSource.h"
#include "tracking/leap/Recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Leap;
using korvana::test::LeapTestListener;

namespace
{
// Uses EXPECT_NE rather than ASSERT_NE because gtest's ASSERT macros only work in functions
// returning void. On failure the error text is reported, and each caller asserts the result itself
// before using it.
std::shared_ptr<const Recording> load(const char* name)
{
    std::string error;
    // KORVANA_RECORDINGS_DIR must be defined at build time; the file name is appended after a
    // slash.
    auto recording = Recording::load(std::string(KORVANA_RECORDINGS_DIR) + "/" + name, error);
    EXPECT_NE(recording, nullptr) << error;
    return recording;
}
} // namespace

TEST(RecordedFramesTest, ReadsEveryRecordingAndCountsItsFrames)
{
    // One row per recording: its file, the number of frames expected, whether it uses the packed
    // layout, and whether it carries its own gestures.
    struct Case
    {
        const char* file;
        int frames;
        bool packed;
        bool gestures;
    };
    // The metadata's counts are not trusted; these are the frames in each file.
    const Case cases[] = {
        {"wave.json", 111, false, true},        {"grab.json", 374, false, true},
        {"pinch-57fps.json", 133, true, false}, {"HandSplay-110fps.json", 288, false, true},
        {"gun.json", 134, false, true},         {"brian.json", 500, false, true},
    };
    for (const auto& c : cases)
    {
        auto recording = load(c.file);
        ASSERT_NE(recording, nullptr);
        EXPECT_EQ(recording->frameCount(), c.frames) << c.file;
        EXPECT_EQ(recording->isPacked(), c.packed) << c.file;
        EXPECT_EQ(recording->hasGestures(), c.gestures) << c.file;
        // Timestamps must strictly increase from each frame to the next, starting at frame 1 so
        // that i - 1 is always valid.
        for (int i = 1; i < recording->frameCount(); ++i)
            ASSERT_GT(recording->frameRecords(i).timestamp,
                      recording->frameRecords(i - 1).timestamp)
                << c.file << " frame " << i;
        // The first frame of every listed file holds exactly one hand, and it is a right hand.
        ASSERT_EQ(recording->frameRecords(0).hands.size(), 1u) << c.file;
        EXPECT_FALSE(recording->frameRecords(0).hands[0].isLeft) << c.file;
    }
}

// Checks exact values read from the first frame of a packed file. Only pointable 0 is inspected in
// detail, though at least two are required.
TEST(RecordedFramesTest, ReadsThePackedLayoutFromTheFile)
{
    auto recording = load("pinch-57fps.json");
    ASSERT_NE(recording, nullptr);
    const FrameData& frame = recording->frameRecords(0);
    EXPECT_EQ(frame.id, 171719);
    EXPECT_EQ(frame.timestamp, 11086766568LL);
    ASSERT_EQ(frame.hands.size(), 1u);
    EXPECT_EQ(frame.hands[0].id, 87);
    EXPECT_EQ(frame.hands[0].palmPosition, Vector(39.3046f, 166.016f, 16.4911f));
    EXPECT_EQ(frame.hands[0].stabilizedPalmPosition, Vector(41.5582f, 163.453f, 14.1259f));
    EXPECT_EQ(frame.hands[0].palmNormal, Vector(-0.359249f, -0.68399f, -0.6349f));
    ASSERT_GE(frame.pointables.size(), 2u);
    EXPECT_EQ(frame.pointables[0].id, 870);
    EXPECT_EQ(frame.pointables[0].handId, 87);
    EXPECT_FLOAT_EQ(frame.pointables[0].length, 50.4916f);
    EXPECT_EQ(frame.pointables[0].tipPosition, Vector(-39.5914f, 157.794f, -13.9109f));
    EXPECT_TRUE(frame.pointables[0].hasStabilizedPosition);
    // As loaded, this pointable reports no extended flag, and the frame reports no gestures,
    // matching the packed row above.
    EXPECT_FALSE(frame.pointables[0].hasExtended);
    EXPECT_FALSE(frame.hasGestures);
}

TEST(RecordedFramesTest, ExtendedFlagIsInferredWhereTheFileHasNone)
{
    // grab.json carries the flag: its open hand shows five extended fingers and
    // its fist none. Inferring the flag from the same frames must agree there.
    auto recording = load("grab.json");
    ASSERT_NE(recording, nullptr);
    // Counts every finger of every frame, so the ratio is taken over all pointables in the file.
    int agree = 0, total = 0;
    for (int i = 0; i < recording->frameCount(); ++i)
    {
        // A copy, so clearing the flags below leaves the recording itself unchanged.
        FrameData frame = recording->frameRecords(i);
        std::vector<bool> recorded;
        for (auto& p : frame.pointables)
        {
            recorded.push_back(p.extended);
            // Clearing hasExtended marks the flag as absent, the case completeRecords must fill
            // in.
            p.hasExtended = false;
        }
        FrameParser::completeRecords(frame);
        // Indexing recorded[k] relies on completeRecords keeping the number and order of
        // pointables.
        for (std::size_t k = 0; k < frame.pointables.size(); ++k)
        {
            agree += frame.pointables[k].extended == recorded[k] ? 1 : 0;
            ++total;
        }
    }
    // Inference need only agree on more than 80% of fingers, not match every one.
    EXPECT_GT(static_cast<double>(agree) / total, 0.8) << agree << " of " << total;
}

TEST(RecordedFramesTest, RefusesBrokenRecordingsWithAMessage)
{
    struct Case
    {
        const char* json;
        const char* why;
    };
    // Cases run from unparsable text and a non-object top level, through missing frames or
    // timestamp, to formatVersion 2 files. In those, the first entry of frames must be a layout
    // array, nested for hand keys, and each later entry an array of values.
    const Case cases[] = {
        {"", "empty"},
        {"[]", "not an object"},
        {R"({"metadata": {}})", "no frames"},
        {R"({"metadata": {}, "frames": [{"id": 1}]})", "frame without timestamp"},
        {R"({"metadata": {"formatVersion": 2}, "frames": [{"hands": 1}]})", "layout not an array"},
        {R"({"metadata": {"formatVersion": 2}, "frames": [[{"hands": ["id"]}]]})",
         "hand keys not nested"},
        {R"({"metadata": {"formatVersion": 2}, "frames": [["id", "timestamp"], {"x": 1}]})",
         "packed frame not an array"},
        {R"({"metadata": {"formatVersion": 2}, "frames": [["id", "timestamp"], ["a", 1]]})",
         "packed id not a number"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_EQ(Recording::fromJson(c.json, error), nullptr) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
    std::string error;
    // For a file that cannot be read, the error must name the path.
    EXPECT_EQ(Recording::load("/nonexistent/recording.json", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/recording.json"), std::string::npos);
}

TEST(RecordedFramesTest, AcceptsAFormatVersionGivenAsText)
{
    std::string error;
    // The header ["timestamp", "id"] maps [100, 1] to timestamp 100 and id 1. The count of 2 comes
    // from the frames array, not the metadata's text "1.1e+2". The duration is 200 - 100 = 100.
    auto recording = Recording::fromJson(
        R"({"metadata": {"formatVersion": "2", "frames": "1.1e+2"},
            "frames": [["timestamp", "id"], [100, 1], [200, 2]]})",
        error);
    ASSERT_NE(recording, nullptr) << error;
    EXPECT_TRUE(recording->isPacked());
    EXPECT_EQ(recording->frameCount(), 2);
    EXPECT_EQ(recording->frameRecords(1).id, 2);
    EXPECT_EQ(recording->duration(), 100);
}

TEST(RecordedFramesTest, PlaysAllFramesBetweenConnectAndDisconnect)
{
    auto recording = load("wave.json");
    ASSERT_NE(recording, nullptr);
    LeapTestListener listener;
    Controller controller;
    controller.enableGesture(Gesture::TYPE_SWIPE);
    controller.enableGesture(Gesture::TYPE_KEY_TAP);
    controller.addListener(listener);
    controller.setFrameSource(std::make_unique<RecordedFrameSource>(
        recording, RecordedFrameSource::Options{RecordedFrameSource::Pace::AsFastAsPossible}));
    // The playback tests expect this call to return true within the given limit.
    ASSERT_TRUE(controller.waitForSourceToEnd(10000));

    const auto events = listener.eventsSoFar();
    // 114 events: init, connect, one per each of the 111 frames, and disconnect.
    ASSERT_EQ(events.size(), 114u);
    EXPECT_EQ(events.front(), "init");
    EXPECT_EQ(events[1], "connect");
    EXPECT_EQ(events.back(), "disconnect");
    EXPECT_FALSE(controller.isConnected());

    // The file's own gestures come through: 8 swipe stops and 5 key taps.
    int swipeStops = 0, keyTaps = 0;
    for (const auto& frame : listener.framesSoFar())
        for (const auto& g : frame.gestures())
        {
            // Each boolean adds 1 when it matches, so this counts swipes in the stop state.
            swipeStops += g.type() == Gesture::TYPE_SWIPE && g.state() == Gesture::STATE_STOP;
            keyTaps += g.type() == Gesture::TYPE_KEY_TAP;
        }
    EXPECT_EQ(swipeStops, 8);
    EXPECT_EQ(keyTaps, 5);
    // The latest frame stays available after the end.
    EXPECT_EQ(controller.frame(0).timestamp(), recording->frameRecords(110).timestamp);
}

TEST(RecordedFramesTest, IgnoringTheFilesGesturesLetsTheControllerRecogniseThem)
{
    auto recording = load("wave.json");
    ASSERT_NE(recording, nullptr);
    LeapTestListener listener;
    Controller controller;
    controller.enableGesture(Gesture::TYPE_SWIPE);
    controller.addListener(listener);
    RecordedFrameSource::Options options;
    options.pace = RecordedFrameSource::Pace::AsFastAsPossible;
    // The recorded gestures are dropped, so every gesture seen must come from the controller's own
    // recognition of the enabled swipe type.
    options.ignoreRecordedGestures = true;
    controller.setFrameSource(std::make_unique<RecordedFrameSource>(recording, options));
    ASSERT_TRUE(controller.waitForSourceToEnd(10000));

    int swipeStarts = 0;
    std::vector<int> seenIds;
    for (const auto& frame : listener.framesSoFar())
        for (const auto& g : frame.gestures())
        {
            EXPECT_EQ(g.type(), Gesture::TYPE_SWIPE); // key taps were not enabled
            // A start must bring a new id; any later state must reuse an id recorded exactly once
            // by an earlier start.
            if (g.state() == Gesture::STATE_START)
            {
                ++swipeStarts;
                EXPECT_EQ(std::count(seenIds.begin(), seenIds.end(), g.id()), 0);
                seenIds.push_back(g.id());
            }
            else
                EXPECT_EQ(std::count(seenIds.begin(), seenIds.end(), g.id()), 1);
        }
    EXPECT_GE(swipeStarts, 6);
}

TEST(RecordedFramesTest, PlaysAtTheRecordedPaceAndStopsWhenAsked)
{
    auto recording = load("wave.json"); // about 0.95 s long
    ASSERT_NE(recording, nullptr);
    LeapTestListener listener;
    Controller controller;
    controller.addListener(listener);
    const auto start = std::chrono::steady_clock::now();
    controller.setFrameSource(
        std::make_unique<RecordedFrameSource>(recording, RecordedFrameSource::Options{}));
    ASSERT_TRUE(controller.waitForSourceToEnd(10000));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // duration() is compared as microseconds; paced playback must take at least that long.
    EXPECT_GE(elapsed, std::chrono::microseconds(recording->duration()));

    // Stopping half-way ends the playback with a disconnect.
    LeapTestListener second;
    Controller other;
    other.addListener(second);
    other.setFrameSource(
        std::make_unique<RecordedFrameSource>(recording, RecordedFrameSource::Options{}));
    // Stopping right after connect ends playback early: a disconnect is still the last event, and
    // fewer than the file's 111 frames arrive.
    ASSERT_TRUE(second.waitFor("connect"));
    other.stopFrameSource();
    EXPECT_EQ(second.eventsSoFar().back(), "disconnect");
    EXPECT_LT(second.framesSoFar().size(), 111u);
}
