// What makes a stroke a swipe: how far the tip went, how fast, how straight it
// kept and where it ended, read from the tip's positions alone; and whether the
// finger was in a state to swipe at all.

#include "tracking/leap/FrameBuilder.h"
#include "tracking/leap/Gesture.h"
#include "tracking/leap/GestureRecogniser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace Leap;

namespace
{
constexpr float pi = 3.14159265f;
constexpr std::int64_t frameTime = 10000; // 100 frames a second
const Vector home{0, 200, -70};

/** One frame of finger 10 of hand 1, which the case may change before it is
    recognised. */
using Adjust = std::function<void(FrameData&, float t)>;

std::vector<FrameData::GestureRecord>
replay(float seconds, const std::function<Vector(float)>& path, const Adjust& adjust = {})
{
    GestureRecogniser recogniser;
    std::vector<FrameData::GestureRecord> out;
    FrameBuilder b(1000000);
    b.hand(1, {0, 200, 0}).finger(10, path(0.0f));
    for (int i = 0; i <= static_cast<int>(seconds * 100.0f); ++i)
    {
        const float t = static_cast<float>(i) * 0.01f;
        b.at(1000000 + i * frameTime);
        auto records = b.buildRecords();
        records->pointables[0].tipPosition = path(t);
        if (adjust)
            adjust(*records, t);
        recogniser.process(*records);
        out.insert(out.end(), records->gestures.begin(), records->gestures.end());
    }
    return out;
}

int swipes(const std::vector<FrameData::GestureRecord>& gestures)
{
    return static_cast<int>(std::count_if(gestures.begin(), gestures.end(),
                                          [](const FrameData::GestureRecord& g) {
                                              return g.type == Gesture::TYPE_SWIPE &&
                                                     g.state == Gesture::STATE_STOP;
                                          }));
}

/** Distance along a path made of stretches at constant speeds, from rest at 0.1 s;
    then at rest. */
struct Stretch
{
    float length, speed;
};
float travelled(const std::vector<Stretch>& stretches, float t)
{
    float time = t - 0.1f, distance = 0.0f;
    for (const auto& s : stretches)
    {
        const float needed = s.length / s.speed;
        if (time <= 0.0f)
            break;
        distance += std::min(time, needed) * s.speed;
        time -= needed;
    }
    return distance;
}

std::function<Vector(float)> straight(std::vector<Stretch> stretches)
{
    return [=](float t) { return home + Vector{1, 0, 0} * travelled(stretches, t); };
}
} // namespace

TEST(GestureRecogniserSwipeTest, StrokeShapesAndSpeeds)
{
    struct Case
    {
        const char* name;
        std::function<Vector(float)> path;
        int swipes;
    };
    // A bow of 170 mm bending by 45 degrees: its ends lie 166 mm apart.
    const auto bow = [](float degrees, float length)
    {
        return [=](float t)
        {
            const float bend = degrees * pi / 180.0f, radius = length / bend;
            const float a = travelled({{length, 1500}}, t) / radius;
            return home + Vector{radius * std::sin(a), radius * (1.0f - std::cos(a)), 0};
        };
    };
    // 120 mm right, then 120 mm on at 60 degrees from it.
    const auto corner = [](float t)
    {
        const float d = travelled({{240, 1500}}, t);
        const float first = std::min(d, 120.0f), second = std::max(d - 120.0f, 0.0f);
        return home + Vector{first + 0.5f * second, 0.866f * second, 0};
    };
    // 200 mm at a steady 500 mm/s, but one frame's position jumps 10 mm ahead: a
    // single frame at 1000 mm/s is tracking noise.
    const auto jump = [](float t)
    {
        const float d = travelled({{200, 500}}, t);
        return home + Vector{d + (t >= 0.2f ? 10.0f : 0.0f), 0, 0};
    };
    // 120 mm right and straight back, without stopping in between.
    const auto backAndForth = [](float t)
    {
        const float d = travelled({{240, 1500}}, t);
        return home + Vector{d < 120.0f ? d : 240.0f - d, 0, 0};
    };
    const Case cases[] = {
        {"straight, 160 mm at 1500 mm/s", straight({{160, 1500}}), 1},
        {"straight, 145 mm at 1500 mm/s", straight({{145, 1500}}), 0},
        {"straight, 300 mm at 900 mm/s", straight({{300, 900}}), 0},
        {"bowed by 45 degrees, 166 mm between its ends", bow(45, 170), 1},
        {"half a circle of radius 60 mm: its ends never 150 mm apart", bow(180, 188), 0},
        {"heads off at 60 degrees half way", corner, 0},
        {"slow with a jump", jump, 0},
        {"speeding up: 100 mm at 500 mm/s, then 100 mm at 1500 mm/s",
         straight({{100, 500}, {100, 1500}}), 1},
        {"slowing down after 150 mm at 1500 mm/s to 400 mm/s", straight({{150, 1500}, {80, 400}}),
         1},
        {"100 mm, a tenth of a second at rest, 100 mm",
         straight({{100, 1500}, {0.05f, 0.5f}, {100, 1500}}), 0},
        {"turns straight back after 120 mm", backAndForth, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(swipes(replay(1.0f, c.path)), c.swipes);
    }
}

TEST(GestureRecogniserSwipeTest, SpeedComesFromThePositionsAlone)
{
    // Velocities the tracker may or may not send are not read: a bridge to the
    // current service sends none, and the same motion must give the same swipes.
    struct Case
    {
        float speed, reported;
        int swipes;
    };
    for (const auto& c : {Case{1200, 0, 1}, Case{1200, 400, 1}, Case{700, 3000, 0}})
    {
        SCOPED_TRACE(c.reported);
        const auto gestures = replay(1.0f, straight({{250, c.speed}}),
                                     [&](FrameData& frame, float) {
                                         frame.pointables[0].tipVelocity = {c.reported, 0, 0};
                                     });
        EXPECT_EQ(swipes(gestures), c.swipes);
    }
}

TEST(GestureRecogniserSwipeTest, FingersCurledIntoThePalmDoNotSwipe)
{
    struct Case
    {
        const char* name;
        Vector palmFromTip; // where the palm's centre lies from the tip
        bool extended;      // what the tracker says
        float confidence;
        bool swipe;
    };
    const Case cases[] = {
        {"extended", {0, 0, 70}, true, 1.0f, true},
        {"tip over the palm", {0, -10, 30}, false, 1.0f, false},
        {"thumb alongside the hand, said to be bent", {40, 0, 40}, false, 1.0f, true},
        {"hand tracked with little confidence", {0, 0, 70}, true, 0.1f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto gestures = replay(1.0f, straight({{250, 1500}}),
                                     [&](FrameData& frame, float)
                                     {
                                         frame.hands[0].palmPosition =
                                             frame.pointables[0].tipPosition + c.palmFromTip;
                                         frame.pointables[0].hasExtended = true;
                                         frame.pointables[0].extended = c.extended;
                                         frame.hands[0].hasConfidence = true;
                                         frame.hands[0].confidence = c.confidence;
                                     });
        EXPECT_EQ(swipes(gestures), c.swipe ? 1 : 0);
    }
}

TEST(GestureRecogniserSwipeTest, ATipGoingRoundMakesNoSwipe)
{
    // Finger 10 of hand 1 goes round a circle of radius 60 mm three times a second
    // (1130 mm/s); at 0.6 s its neighbour 11 sweeps 250 mm at 1500 mm/s.
    GestureRecogniser recogniser;
    FrameBuilder b(1000000);
    b.hand(1, {0, 200, 0}).finger(10, home).finger(11, home + Vector{30, 0, 0});
    const auto sweep = straight({{250, 1500}});
    std::vector<FrameData::GestureRecord> stops;
    for (int i = 0; i <= 120; ++i)
    {
        const float t = static_cast<float>(i) * 0.01f;
        b.at(1000000 + i * frameTime);
        auto records = b.buildRecords();
        const float a = 2.0f * pi * 3.0f * std::max(t - 0.1f, 0.0f);
        records->pointables[0].tipPosition = home + Vector{60 * std::cos(a), 60 * std::sin(a), 0};
        records->pointables[1].tipPosition =
            home + Vector{30, 0, 0} + (sweep(std::max(t - 0.5f, 0.0f)) - home);
        recogniser.process(*records);
        for (const auto& g : records->gestures)
            if (g.state == Gesture::STATE_STOP && g.type == Gesture::TYPE_SWIPE)
                stops.push_back(g);
    }
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].pointableIds[0], 11);
}

TEST(GestureRecogniserSwipeTest, AFingerLostForAMomentKeepsItsSwipe)
{
    // The tracker loses the finger for 30 ms in the middle of a 600 mm stroke at
    // 1500 mm/s, and for good before the stroke ends.
    GestureRecogniser recogniser;
    FrameBuilder b(1000000);
    b.hand(1, {0, 200, 0}).finger(10, home);
    std::vector<std::int32_t> startIds;
    int stopsSeen = 0;
    std::int64_t stopTime = 0;
    for (int i = 0; i <= 60; ++i)
    {
        const float t = static_cast<float>(i) * 0.01f;
        b.at(1000000 + i * frameTime);
        auto records = b.buildRecords();
        records->pointables[0].tipPosition = straight({{600, 1500}})(t);
        const bool hidden = (t > 0.195f && t < 0.225f) || t > 0.4f;
        if (hidden)
            records->pointables.pop_back();
        recogniser.process(*records);
        for (const auto& g : records->gestures)
        {
            if (g.state == Gesture::STATE_START)
                startIds.push_back(g.id);
            if (g.state == Gesture::STATE_STOP)
            {
                ++stopsSeen;
                stopTime = records->timestamp;
            }
        }
    }
    ASSERT_EQ(startIds.size(), 1u);
    EXPECT_EQ(stopsSeen, 1);
    // Last seen at 0.4 s, it is given up a tenth of a second later.
    EXPECT_EQ(stopTime, 1000000 + 50 * frameTime);
}

TEST(GestureRecogniserSwipeTest, AClockThatGoesBackEndsTheGesturesOfTheFingersNotSeenAgain)
{
    GestureRecogniser recogniser;
    FrameBuilder b(5000000);
    b.hand(1, {0, 200, 0}).finger(10, home);
    int stops = 0;
    for (int i = 0; i <= 20; ++i)
    {
        b.at(5000000 + i * frameTime).movePointable(10, {15, 0, 0});
        auto records = b.buildRecords();
        recogniser.process(*records);
    }
    // Another session: its clock starts again, and finger 10 is not in it.
    b.at(1000).removePointable(10).finger(20, home);
    auto records = b.buildRecords();
    recogniser.process(*records);
    for (const auto& g : records->gestures)
        stops += g.state == Gesture::STATE_STOP && g.pointableIds[0] == 10;
    EXPECT_EQ(stops, 1);
}
