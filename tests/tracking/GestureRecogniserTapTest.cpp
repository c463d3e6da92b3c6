// Which pushes are taps: a quick flick along the tap's axis that springs back about
// to where it began, landing along the axis, by a finger that is not curling into the
// hand. The push may be the whole hand's, and may end a longer stroke.

#include "tracking/leap/FrameBuilder.h"
#include "tracking/leap/Gesture.h"
#include "tracking/leap/GestureRecogniser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

using namespace Leap;

namespace
{
constexpr std::int64_t frameTime = 10000; // 100 frames a second
const Vector palm{0, 200, 0}, tip{0, 200, -70};

struct Push
{
    Vector axis;     // the way the tip pushes
    float depth;     // mm
    float seconds;   // the push's duration; the way back takes as long
    float back;      // share of the push the tip comes back
    float handShare; // share of the push (and of the way back) the whole hand makes
    bool extended = true;
};

/** The gestures of one second of a finger whose tip and palm move by the offsets
    given for each time (seconds). */
std::vector<FrameData::GestureRecord> replay(const std::function<Vector(float)>& tipOffset,
                                             const std::function<Vector(float)>& palmOffset,
                                             bool extended = true)
{
    GestureRecogniser recogniser;
    FrameBuilder b(1000000);
    b.hand(1, palm).finger(10, tip);
    std::vector<FrameData::GestureRecord> out;
    for (int i = 0; i <= 100; ++i)
    {
        const float t = static_cast<float>(i) * 0.01f;
        b.at(1000000 + i * frameTime);
        auto records = b.buildRecords();
        records->hands[0].palmPosition = palm + palmOffset(t);
        records->pointables[0].tipPosition = tip + tipOffset(t);
        records->pointables[0].hasExtended = true;
        records->pointables[0].extended = extended;
        recogniser.process(*records);
        for (const auto& g : records->gestures)
            out.push_back(g);
    }
    return out;
}

std::vector<FrameData::GestureRecord> taps(const Push& push)
{
    // Smoothly down from 0.1 s, and back from the turn.
    const auto depth = [&push](float t)
    {
        const auto ease = [](float u)
        { return 0.5f - 0.5f * std::cos(3.14159265f * std::clamp(u, 0.0f, 1.0f)); };
        return push.depth * (ease((t - 0.1f) / push.seconds) -
                             push.back * ease((t - 0.1f - push.seconds) / push.seconds));
    };
    return replay([&](float t) { return push.axis * depth(t); },
                  [&](float t) { return push.axis * (depth(t) * push.handShare); }, push.extended);
}

/** Straight from one point to the next of a path through (time, x, y) points;
    still before the first and after the last. */
Vector along(const std::vector<std::array<float, 3>>& points, float t)
{
    if (t <= points.front()[0])
        return {points.front()[1], points.front()[2], 0};
    for (std::size_t i = 1; i < points.size(); ++i)
        if (t <= points[i][0])
        {
            const auto& a = points[i - 1];
            const auto& b = points[i];
            const float u = (t - a[0]) / (b[0] - a[0]);
            return {a[1] + (b[1] - a[1]) * u, a[2] + (b[2] - a[2]) * u, 0};
        }
    return {points.back()[1], points.back()[2], 0};
}
} // namespace

TEST(GestureRecogniserTapTest, TheWayAPushIsMadeDecidesWhetherItIsATap)
{
    const Vector down{0, -1, 0}, forward{0, 0, -1};
    const Vector downAndSideways = Vector{1.2f, -1, 0}.normalized();
    struct Case
    {
        const char* name;
        Push push;
        int type; // the tap expected, or -1 for none
    };
    const Case cases[] = {
        {"finger flicks down 20 mm and back", {down, 20, 0.06f, 1, 0}, Gesture::TYPE_KEY_TAP},
        {"the whole hand flicks down and back", {down, 20, 0.06f, 1, 1}, Gesture::TYPE_KEY_TAP},
        {"a long quick stroke down that springs most of the way back",
         {down, 150, 0.15f, 0.8f, 1},
         Gesture::TYPE_KEY_TAP},
        {"poke toward the screen", {forward, 20, 0.06f, 1, 0}, Gesture::TYPE_SCREEN_TAP},
        {"slow dip: 20 mm in 0.3 s and back", {down, 20, 0.3f, 1, 0}, -1},
        {"gentle dip: 12 mm in 50 ms and back, under 0.4 m/s", {down, 12, 0.05f, 1, 0}, -1},
        {"dips and stays down", {down, 20, 0.06f, 0, 0}, -1},
        {"comes back only a third", {down, 30, 0.06f, 0.33f, 0}, -1},
        {"more sideways than down", {downAndSideways, 20, 0.06f, 1, 0}, -1},
        // Quick enough to flick (about 0.8 m/s down): only its slant keeps it from
        // being a tap.
        {"more sideways than down, 26 mm down in 50 ms", {downAndSideways, 40, 0.05f, 1, 0}, -1},
        {"a finger curling into the hand", {down, 20, 0.06f, 1, 0, false}, -1},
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
        EXPECT_EQ(gestures[0].state, Gesture::STATE_STOP);
        EXPECT_GT(gestures[0].direction.dot(c.push.axis), 0.9f);
    }
}

TEST(GestureRecogniserTapTest, ATapLandsGoingDownAndATipSwingingThroughTheBottomOfAUDoesNot)
{
    // Both tips go 28 mm down and 20 mm sideways in 80 ms, more down than across,
    // and straight back up; one comes straight down for its last 30 ms, the
    // other slides sideways into its lowest point as at the bottom of a wave.
    struct Case
    {
        const char* name;
        std::vector<std::array<float, 3>> path; // time (s), x, y (mm)
        int taps;
    };
    const Case cases[] = {
        {"sideways first, then straight down onto the key",
         {{0.10f, 0, 0}, {0.15f, 20, -8}, {0.18f, 20, -28}, {0.21f, 20, -8}, {0.26f, 20, 0}},
         1},
        {"straight down, then sliding sideways through the bottom of a U",
         {{0.10f, 0, 0},
          {0.13f, 0, -20},
          {0.155f, 10, -26},
          {0.18f, 20, -28},
          {0.205f, 30, -26},
          {0.23f, 40, -20},
          {0.26f, 40, 0}},
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto gestures =
            replay([&c](float t) { return along(c.path, t); }, [](float) { return Vector{}; });
        EXPECT_EQ(static_cast<int>(std::count_if(gestures.begin(), gestures.end(),
                                                 [](const FrameData::GestureRecord& g)
                                                 { return g.type == Gesture::TYPE_KEY_TAP; })),
                  c.taps);
    }
}

TEST(GestureRecogniserTapTest, ATipOverThePalmDoesNotTap)
{
    // The same flick as a curled finger: its tip 30 mm from the palm's centre.
    GestureRecogniser recogniser;
    FrameBuilder b(1000000);
    b.hand(1, palm).finger(10, palm + Vector{0, -10, -28});
    int gestures = 0;
    for (int i = 0; i <= 40; ++i)
    {
        const float t = static_cast<float>(i) * 0.01f;
        b.at(1000000 + i * frameTime);
        auto records = b.buildRecords();
        const float d = t < 0.1f    ? 0.0f
                        : t < 0.15f ? (t - 0.1f) * 400
                                    : std::max(0.0f, 20 - (t - 0.15f) * 400);
        records->pointables[0].tipPosition = palm + Vector{0, -10 - d, -28};
        recogniser.process(*records);
        gestures += static_cast<int>(records->gestures.size());
    }
    EXPECT_EQ(gestures, 0);
}
