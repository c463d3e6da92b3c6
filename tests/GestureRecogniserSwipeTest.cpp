// What makes a stroke a swipe: how far the tip travelled, how fast it went and
// for how long, how straight it kept, and whether the finger and hand were in a
// state to swipe at all.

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
        bool swipe;
    };
    // A bow that bends by 75 degrees over 158 mm: its ends lie 147 mm apart, yet
    // the tip travelled more than 150 mm, as the tracking service measures.
    const auto bow = [](float t)
    {
        const float length = 158.0f, bend = 75.0f * pi / 180.0f, radius = length / bend;
        const float a = travelled({{length, 1500}}, t) / radius;
        return home + Vector{radius * std::sin(a), radius * (1.0f - std::cos(a)), 0};
    };
    // 90 mm right, then 90 mm up: a corner, not a line.
    const auto corner = [](float t)
    {
        const float d = travelled({{180, 1500}}, t);
        return home + Vector{std::min(d, 90.0f), std::max(d - 90.0f, 0.0f), 0};
    };
    // 200 mm at a steady 500 mm/s, but one frame's position jumps 10 mm ahead: a
    // single frame at 1000 mm/s is tracking noise.
    const auto jump = [](float t)
    {
        const float d = travelled({{200, 500}}, t);
        return home + Vector{d + (t >= 0.2f ? 10.0f : 0.0f), 0, 0};
    };
    const Case cases[] = {
        {"straight, 160 mm at 1500 mm/s", straight({{160, 1500}}), true},
        {"straight, 145 mm at 1500 mm/s", straight({{145, 1500}}), false},
        {"straight, 300 mm at 900 mm/s", straight({{300, 900}}), false},
        {"bowed, 158 mm travelled", bow, true},
        {"round a corner", corner, false},
        {"slow with a jump", jump, false},
        {"speeding up: 100 mm at 500 mm/s, then 100 mm at 1500 mm/s",
         straight({{100, 500}, {100, 1500}}), true},
        {"hesitating: 100 mm at 500 mm/s, slowing to 150 mm/s, then 100 mm at 1500 mm/s",
         straight({{100, 500}, {6, 150}, {100, 1500}}), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(swipes(replay(1.0f, c.path)), c.swipe ? 1 : 0);
    }
}

TEST(GestureRecogniserSwipeTest, TheTrackersOwnVelocitiesGiveTheSpeed)
{
    // The tip's positions move at 1200 mm/s; the velocities the tracker sends
    // say otherwise, and they decide.
    for (const float reported : {800.0f, 1200.0f})
    {
        SCOPED_TRACE(reported);
        const auto path = straight({{250, 1200}});
        const auto gestures =
            replay(1.0f, path,
                   [&](FrameData& frame, float t)
                   {
                       const float moving = path(t).x != path(t - 0.01f).x;
                       frame.pointables[0].tipVelocity = Vector{moving ? reported : 0.0f, 0, 0};
                   });
        EXPECT_EQ(swipes(gestures), reported >= 1000.0f ? 1 : 0);
    }
}

TEST(GestureRecogniserSwipeTest, CurledFingersAndUncertainHandsDoNotSwipe)
{
    struct Case
    {
        const char* name;
        bool extended;
        bool hasConfidence;
        float confidence;
        bool swipe;
    };
    const Case cases[] = {
        {"extended, sure", true, true, 0.9f, true},
        {"curled", false, true, 0.9f, false},
        {"tracker unsure of the hand", true, true, 0.2f, false},
        {"no confidence from the source", true, false, 0.0f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto gestures = replay(1.0f, straight({{250, 1500}}),
                                     [&](FrameData& frame, float)
                                     {
                                         frame.pointables[0].extended = c.extended;
                                         frame.hands[0].hasConfidence = c.hasConfidence;
                                         frame.hands[0].confidence = c.confidence;
                                     });
        EXPECT_EQ(swipes(gestures), c.swipe ? 1 : 0);
    }
}

TEST(GestureRecogniserSwipeTest, AHandThatCirclesDoesNotSwipe)
{
    // Finger 10 of hand 1 circles (radius 10 mm, two turns a second) from 0.1 s;
    // at 0.6 s its neighbour 11 and finger 20 of hand 2 sweep 250 mm at 1500 mm/s.
    GestureRecogniser recogniser;
    FrameBuilder b(1000000);
    b.hand(1, {0, 200, 0}).finger(10, home).finger(11, home + Vector{30, 0, 0});
    b.hand(2, {200, 200, 0}).finger(20, {200, 200, -70});
    const auto sweep = straight({{250, 1500}});
    std::vector<FrameData::GestureRecord> stops;
    bool circling = false;
    for (int i = 0; i <= 120; ++i)
    {
        const float t = static_cast<float>(i) * 0.01f;
        b.at(1000000 + i * frameTime);
        auto records = b.buildRecords();
        const float a = 2.0f * pi * 2.0f * std::max(t - 0.1f, 0.0f);
        records->pointables[0].tipPosition = home + Vector{10 * std::cos(a), 10 * std::sin(a), 0};
        const Vector swept = sweep(std::max(t - 0.5f, 0.0f)) - home;
        records->pointables[1].tipPosition = home + Vector{30, 0, 0} + swept;
        records->pointables[2].tipPosition = Vector{200, 200, -70} + swept;
        recogniser.process(*records);
        for (const auto& g : records->gestures)
        {
            circling = circling || (g.type == Gesture::TYPE_CIRCLE && t < 0.6f);
            if (g.state == Gesture::STATE_STOP && g.type == Gesture::TYPE_SWIPE)
                stops.push_back(g);
        }
    }
    ASSERT_TRUE(circling);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].pointableIds[0], 20);
}
