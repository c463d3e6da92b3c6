// Which quick pushes are taps: the finger's own push and rebound, in the way a
// finger taps, by a hand the tracker is sure of.

#include "tracking/leap/FrameBuilder.h"
#include "tracking/leap/Gesture.h"
#include "tracking/leap/GestureRecogniser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Leap;

namespace
{
constexpr std::int64_t frameTime = 10000; // 100 frames a second

/** Depth of a push 20 mm deep in 50 ms from 0.1 s, then back in 50 ms. */
float depth(float t)
{
    const float down = std::clamp((t - 0.1f) / 0.05f, 0.0f, 1.0f);
    const float up = std::clamp((t - 0.15f) / 0.05f, 0.0f, 1.0f);
    return 20.0f * (down - up);
}

struct Push
{
    Vector axis;     // the way the tip pushes
    Vector pointing; // where the finger points
    float handDown;  // share of the push the whole hand makes
    float handBack;  // share of the way back the whole hand makes
    float confidence = 1.0f;
};

std::vector<FrameData::GestureRecord> taps(const Push& push)
{
    GestureRecogniser recogniser;
    FrameBuilder b(1000000);
    const Vector palm{0, 200, 0}, tip{0, 200, -70};
    b.hand(1, palm).finger(10, tip);
    std::vector<FrameData::GestureRecord> out;
    for (int i = 0; i <= 40; ++i)
    {
        const float t = static_cast<float>(i) * 0.01f;
        b.at(1000000 + i * frameTime);
        auto records = b.buildRecords();
        // The hand's part: down with the push, back with the rebound.
        const float downShare = std::clamp((t - 0.1f) / 0.05f, 0.0f, 1.0f) * push.handDown;
        const float backShare = std::clamp((t - 0.15f) / 0.05f, 0.0f, 1.0f) * push.handBack;
        const Vector hand = push.axis * (20.0f * (downShare - backShare));
        records->hands[0].palmPosition = palm + hand;
        records->hands[0].confidence = push.confidence;
        records->pointables[0].tipPosition = tip + push.axis * depth(t);
        records->pointables[0].direction = push.pointing;
        recogniser.process(*records);
        for (const auto& g : records->gestures)
            out.push_back(g);
    }
    return out;
}
} // namespace

TEST(GestureRecogniserTapTest, TheWayAPushIsMadeDecidesWhetherItIsATap)
{
    const Vector down{0, -1, 0}, forward{0, 0, -1}, right{1, 0, 0};
    struct Case
    {
        const char* name;
        Push push;
        int type; // the tap expected, or -1 for none
    };
    const Case cases[] = {
        {"finger bends down at the knuckle", {down, forward, 0, 0}, Gesture::TYPE_KEY_TAP},
        {"hand helps a little either way", {down, forward, 0.3f, 0.3f}, Gesture::TYPE_KEY_TAP},
        {"hand sinks and rises as a whole", {down, forward, 1, 1}, -1},
        {"finger pushes, hand lifts it back", {down, forward, 0, 0.8f}, -1},
        {"finger pointing down slides along itself", {down, down, 0, 0}, -1},
        {"poke where the finger points", {forward, forward, 0, 0}, Gesture::TYPE_SCREEN_TAP},
        {"poke with the whole arm", {forward, forward, 1, 1}, Gesture::TYPE_SCREEN_TAP},
        {"forward push of a finger pointing sideways", {forward, right, 0, 0}, -1},
        {"tracker unsure of the hand", {down, forward, 0, 0, 0.2f}, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto gestures = taps(c.push);
        if (c.type < 0)
        {
            EXPECT_TRUE(gestures.empty()) << gestures.front().type;
            continue;
        }
        ASSERT_EQ(gestures.size(), 1u);
        EXPECT_EQ(gestures[0].type, c.type);
    }
}

TEST(GestureRecogniserTapTest, AnUnsureHandStartsNoCircleButFinishesOne)
{
    // Radius 10 mm, two turns a second for 1.5 s; the tracker loses confidence in
    // the hand from 0.3 s (no circle has started yet) or from 0.8 s (one has).
    for (const float unsureFrom : {0.3f, 0.8f})
    {
        SCOPED_TRACE(unsureFrom);
        GestureRecogniser recogniser;
        FrameBuilder b(1000000);
        b.hand(1, {0, 200, 0}).finger(10, {10, 200, -70});
        int starts = 0, stops = 0;
        for (int i = 0; i <= 200; ++i)
        {
            const float t = static_cast<float>(i) * 0.01f;
            b.at(1000000 + i * frameTime);
            auto records = b.buildRecords();
            const float a = 2.0f * 3.14159265f * 2.0f * std::min(t, 1.5f);
            records->pointables[0].tipPosition = {10 * std::cos(a), 200 + 10 * std::sin(a), -70};
            records->hands[0].confidence = t >= unsureFrom ? 0.2f : 0.9f;
            recogniser.process(*records);
            for (const auto& g : records->gestures)
            {
                starts += g.type == Gesture::TYPE_CIRCLE && g.state == Gesture::STATE_START;
                stops += g.type == Gesture::TYPE_CIRCLE && g.state == Gesture::STATE_STOP;
            }
        }
        EXPECT_EQ(starts, unsureFrom < 0.5f ? 0 : 1);
        EXPECT_EQ(stops, starts);
    }
}
