/*
 * Checks how TimeVisibleTracker sets timeVisible on hands and pointables in three cases: frames
 * built step by step with FrameBuilder, a hand-made FrameData whose values are marked as known,
 * and every frame of a recorded session. The result for an id depends on the earlier frames the
 * tracker has processed, so each frame goes through tracker.process in timestamp order. In the
 * second test, MotionEstimator runs on a frame after the tracker has processed it.
 */
#include "tracking/leap/FrameBuilder.h"
#include "tracking/leap/MotionEstimator.h"
#include "tracking/leap/Recording.h"
#include "tracking/leap/TimeVisibleTracker.h"

#include <gtest/gtest.h>

#include <map>

using namespace Leap;

TEST(LeapTimeVisibleTest, CountsFromTheFrameAnIdWasFirstSeen)
{
    TimeVisibleTracker tracker;
    // Timestamps are in microseconds: the step to 1250000 below yields 0.25 s.
    FrameBuilder b(1000000);
    b.hand(1, {0, 200, 0}).finger(10, {0, 200, -70}).computeTimeVisible();

    auto first = b.buildRecords();
    tracker.process(*first);
    // An id's first frame counts as zero time visible.
    EXPECT_EQ(first->hands[0].timeVisible, 0.0f);
    EXPECT_EQ(first->pointables[0].timeVisible, 0.0f);

    // at() moves the builder's clock. Hand 1 and finger 10 carry over, and finger 11 is added
    // after them, so it takes index 1.
    b.at(1250000).finger(11, {20, 200, -70});
    auto second = b.buildRecords();
    tracker.process(*second);
    // 1250000 - 1000000 = 250000 microseconds, or 0.25 s, for both ids seen since the first frame.
    EXPECT_FLOAT_EQ(second->hands[0].timeVisible, 0.25f);
    EXPECT_FLOAT_EQ(second->pointables[0].timeVisible, 0.25f);
    EXPECT_FLOAT_EQ(second->pointables[1].timeVisible, 0.0f); // new finger

    // Finger 10 misses a frame: when it returns it starts again.
    b.at(1300000).removePointable(10);
    // The frame without finger 10 must reach the tracker, or the gap would go unseen and finger 10
    // would keep counting from 1000000.
    auto third = b.buildRecords();
    tracker.process(*third);
    b.at(1400000).finger(10, {0, 200, -70});
    auto fourth = b.buildRecords();
    tracker.process(*fourth);
    // Finger 10 was re-added after finger 11, so it now sits at index 1, and its count starts over
    // at 0.
    EXPECT_FLOAT_EQ(fourth->pointables[1].timeVisible, 0.0f);
    // Finger 11 was first seen at 1250000: 1400000 - 1250000 = 150000, giving 0.15. The hand has
    // been present since 1000000, giving 0.4.
    EXPECT_FLOAT_EQ(fourth->pointables[0].timeVisible, 0.15f);
    EXPECT_FLOAT_EQ(fourth->hands[0].timeVisible, 0.4f);
}

TEST(LeapTimeVisibleTest, KeepsTrustedValuesAndFillsMissingStabilisedPositions)
{
    TimeVisibleTracker tracker;
    FrameData frame;
    frame.timestamp = 5000000;
    // With timeVisibleKnown set, the tracker is expected to leave the 2.5 below as it is.
    frame.timeVisibleKnown = true;
    auto* hand = frame.hands.add();
    hand->id = 1;
    hand->palmPosition = {1, 2, 3};
    hand->timeVisible = 2.5f;
    auto* pointable = frame.pointables.add();
    pointable->id = 2;
    pointable->tipPosition = {4, 5, 6};
    pointable->stabilizedTipPosition = {7, 7, 7};
    pointable->hasStabilizedPosition = true;

    tracker.process(frame);
    MotionEstimator motion; // which fills in the stabilised positions
    motion.process(frame);
    EXPECT_EQ(frame.hands[0].timeVisible, 2.5f);
    // The palm had no stabilised position, so it takes palmPosition. The tip had one, flagged by
    // hasStabilizedPosition, so it keeps (7, 7, 7).
    EXPECT_EQ(frame.hands[0].stabilizedPalmPosition, Vector(1, 2, 3));
    EXPECT_EQ(frame.pointables[0].stabilizedTipPosition, Vector(7, 7, 7));
}

TEST(LeapTimeVisibleTest, ReplacesTheUnreliableRecordedValues)
{
    std::string error;
    // load returns null on failure and puts the reason in error.
    auto recording = Recording::load(KORVANA_RECORDINGS_DIR "/wave.json", error);
    ASSERT_NE(recording, nullptr) << error;

    // The file alternates between real values and timestamps in seconds.
    EXPECT_GT(recording->frameRecords(0).hands[0].timeVisible, 1000.0f);

    TimeVisibleTracker tracker;
    std::map<int, float> last;
    const auto start = recording->frameRecords(0).timestamp;
    for (int i = 0; i < recording->frameCount(); ++i)
    {
        FrameData frame = recording->frameRecords(i);
        tracker.process(frame);
        for (const auto& p : frame.pointables)
        {
            // Upper bound: the seconds elapsed since the recording's first frame, plus 1e-4 of
            // slack for float rounding.
            EXPECT_LE(p.timeVisible, static_cast<float>(frame.timestamp - start) * 1e-6f + 1e-4f);
            // last[p.id] default-inserts 0 for an id not yet seen, so a new id only has to be
            // non-negative. After that, values must never go down.
            EXPECT_GE(p.timeVisible, last[p.id]) << "frame " << i;
            last[p.id] = p.timeVisible;
        }
    }
    // Pointable 110 is expected to have been visible for the whole recording; duration() is in
    // microseconds, so it is scaled to seconds.
    EXPECT_NEAR(last[110], static_cast<float>(recording->duration()) * 1e-6f, 1e-4f);
}
