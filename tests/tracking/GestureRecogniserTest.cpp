#include "tracking/leap/GestureRecogniser.h"
#include "tracking/leap/FrameBuilder.h"
#include "tracking/leap/Gesture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

using namespace Leap;

namespace
{
constexpr float pi = 3.14159265f;
constexpr std::int64_t frameTime = 10000; // 100 frames a second

/** Moves finger 10 of hand 1 along a path (tip position for a time in seconds)
    and collects every gesture the recogniser reports. */
std::vector<FrameData::GestureRecord> replay(GestureRecogniser& recogniser, float seconds,
                                             const std::function<Vector(float)>& path,
                                             std::vector<std::int64_t>* times = nullptr)
{
    std::vector<FrameData::GestureRecord> out;
    FrameBuilder b(1000000);
    b.hand(1, {0, 200, 0}).finger(10, path(0.0f));
    const int frames = static_cast<int>(seconds * 100.0f);
    for (int i = 0; i <= frames; ++i)
    {
        const float t = static_cast<float>(i) * 0.01f;
        b.at(1000000 + i * frameTime);
        b.records().pointables[0].tipPosition = path(t);
        auto records = b.buildRecords();
        recogniser.process(*records);
        for (const auto& g : records->gestures)
        {
            out.push_back(g);
            if (times != nullptr)
                times->push_back(records->timestamp);
        }
    }
    return out;
}

int count(const std::vector<FrameData::GestureRecord>& gestures, int type, int state = -1)
{
    int n = 0;
    for (const auto& g : gestures)
        n += g.type == type && (state < 0 || g.state == state) ? 1 : 0;
    return n;
}

/** Still, then a straight stroke of length mm at speed mm/s along dir, then still. */
std::function<Vector(float)> stroke(Vector dir, float length, float speed)
{
    return [=](float t)
    {
        const float moving = std::clamp(t - 0.2f, 0.0f, length / speed);
        return Vector{0, 200, -70} + dir * (moving * speed);
    };
}
} // namespace

TEST(GestureRecogniserTest, FastLongStrokeIsOneSwipeWithStableIdAndStates)
{
    GestureRecogniser recogniser;
    const auto gestures = replay(recogniser, 1.0f, stroke({1, 0, 0}, 250, 1500));
    ASSERT_EQ(count(gestures, Gesture::TYPE_SWIPE, Gesture::STATE_START), 1);
    ASSERT_EQ(count(gestures, Gesture::TYPE_SWIPE, Gesture::STATE_STOP), 1);
    EXPECT_EQ(gestures.front().state, Gesture::STATE_START);
    EXPECT_EQ(gestures.back().state, Gesture::STATE_STOP);
    for (const auto& g : gestures)
    {
        EXPECT_EQ(g.type, Gesture::TYPE_SWIPE);
        EXPECT_EQ(g.id, gestures.front().id);
        EXPECT_EQ(g.handIds[0], 1);
        EXPECT_EQ(g.pointableIds[0], 10);
        EXPECT_NEAR(g.direction.x, 1.0f, 1e-3f);
    }
    EXPECT_GT(gestures.back().duration, gestures.front().duration);
}

TEST(GestureRecogniserTest, SwipeThresholdsComeFromTheConfig)
{
    struct Case
    {
        float length, speed, minLength, minVelocity;
        bool swipe;
    };
    const Case cases[] = {
        {250, 1500, 150, 1000, true}, {120, 1500, 150, 1000, false}, // too short
        {250, 600, 150, 1000, false},                                // too slow
        {120, 800, 50, 700, true}, // the application's eager settings
        {40, 800, 50, 700, false},
    };
    for (const auto& c : cases)
    {
        Config config;
        config.setFloat("Gesture.Swipe.MinLength", c.minLength);
        config.setFloat("Gesture.Swipe.MinVelocity", c.minVelocity);
        GestureRecogniser recogniser(config);
        const auto gestures = replay(recogniser, 1.0f, stroke({0, -1, 0}, c.length, c.speed));
        EXPECT_EQ(count(gestures, Gesture::TYPE_SWIPE, Gesture::STATE_STOP), c.swipe ? 1 : 0)
            << c.length << " mm at " << c.speed << " mm/s";
    }
}

TEST(GestureRecogniserTest, BackAndForthGivesOneSwipePerStrokeWithItsDirection)
{
    GestureRecogniser recogniser;
    // Two strokes of 200 mm: right, then left.
    const auto path = [](float t)
    {
        const float x = t < 0.2f ? 0.0f
                                 : (t < 0.4f ? (t - 0.2f) * 1000.0f
                                             : std::max(0.0f, 200.0f - (t - 0.4f) * 1000.0f));
        return Vector{x, 200, -70};
    };
    const auto gestures = replay(recogniser, 0.8f, path);
    std::vector<float> stops;
    for (const auto& g : gestures)
        if (g.type == Gesture::TYPE_SWIPE && g.state == Gesture::STATE_STOP)
            stops.push_back(g.direction.x);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_GT(stops[0], 0.9f);
    EXPECT_LT(stops[1], -0.9f);
}

TEST(GestureRecogniserTest, FingerLeavingMidSwipeStopsIt)
{
    GestureRecogniser recogniser;
    FrameBuilder b(0);
    b.hand(1, {0, 200, 0}).finger(10, {0, 200, -70});
    std::vector<FrameData::GestureRecord> gestures;
    for (int i = 0; i < 20; ++i)
    {
        b.at(i * frameTime).movePointable(10, {15, 0, 0}); // 1500 mm/s
        auto records = b.buildRecords();
        recogniser.process(*records);
        gestures.insert(gestures.end(), records->gestures.begin(), records->gestures.end());
    }
    ASSERT_EQ(count(gestures, Gesture::TYPE_SWIPE, Gesture::STATE_START), 1);
    EXPECT_EQ(count(gestures, Gesture::TYPE_SWIPE, Gesture::STATE_STOP), 0);

    // Gone from the frames, it is given up once it stayed away a tenth of a
    // second (a finger the tracker loses for a moment keeps its swipe).
    b.removePointable(10);
    std::vector<FrameData::GestureRecord> after;
    int framesToStop = 0;
    for (int i = 20; i < 40 && after.empty(); ++i, ++framesToStop)
    {
        b.at(i * frameTime);
        auto records = b.buildRecords();
        recogniser.process(*records);
        after.assign(records->gestures.begin(), records->gestures.end());
    }
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(framesToStop, 10); // 0.1 s after the last frame with it
    EXPECT_EQ(after[0].state, Gesture::STATE_STOP);
    EXPECT_EQ(after[0].id, gestures.front().id);
}

TEST(GestureRecogniserTest, CircleReportsTurnsNormalAndPointable)
{
    struct Case
    {
        float sense; // +1 counter-clockwise as the user sees it, -1 clockwise
        float normalZ;
    };
    for (const Case c : {Case{-1.0f, -1.0f}, Case{1.0f, 1.0f}})
    {
        GestureRecogniser recogniser;
        // Radius 30 mm, one turn a second, for 2.5 turns, facing the screen.
        const auto path = [&](float t)
        {
            const float a = c.sense * 2.0f * pi * std::min(t, 2.5f);
            return Vector{30.0f * std::cos(a), 200.0f + 30.0f * std::sin(a), -70.0f};
        };
        std::vector<std::int64_t> times;
        const auto gestures = replay(recogniser, 3.0f, path, &times);
        ASSERT_EQ(count(gestures, Gesture::TYPE_CIRCLE, Gesture::STATE_START), 1);
        ASSERT_EQ(count(gestures, Gesture::TYPE_CIRCLE, Gesture::STATE_STOP), 1);
        EXPECT_EQ(count(gestures, Gesture::TYPE_SWIPE), 0);

        float lastProgress = 0.0f;
        for (const auto& g : gestures)
        {
            EXPECT_EQ(g.pointableIds[0], 10);
            EXPECT_NEAR(g.normal.z, c.normalZ, 0.05f);
            EXPECT_NEAR(g.radius, 30.0f, 3.0f);
            if (g.state == Gesture::STATE_STOP)
                continue;
            EXPECT_GE(g.progress, lastProgress);
            lastProgress = g.progress;
        }
        // Recognised after three quarters of a turn, followed to 2.5 turns; the
        // stop reports one full turn, as the tracking service does.
        EXPECT_NEAR(gestures.front().progress, 0.75f, 0.05f);
        EXPECT_NEAR(lastProgress, 2.5f, 0.05f);
        EXPECT_FLOAT_EQ(gestures.back().progress, 1.0f);
        // The start reports no time spent; the stop comes 0.2 s after the last turn.
        EXPECT_EQ(gestures.front().duration, 0);
        EXPECT_NEAR(static_cast<double>(times.back() - 1000000), 2.7e6, 0.02e6);
        // A finger pointing at the screen runs clockwise when the normal is along it.
        const Vector finger{0, 0, -1};
        EXPECT_EQ(finger.angleTo(gestures.front().normal) <= pi / 2, c.sense < 0);
    }
}

TEST(GestureRecogniserTest, CirclesOfEverySizeSpeedAndSenseAndNothingElse)
{
    struct Case
    {
        const char* name;
        float radius, endRadius; // a spiral when they differ
        float turnsPerSecond;
        float sense; // +1 counter-clockwise as the user sees it
        float noise; // mm, at random around the path
        float tilt;  // radians the circle's plane leans back from facing the screen
        float minRadius;
        bool circle;
        // The pace round each turn: speed along the circle in proportion to
        // (1 + cos)^pace, once round per turn; 0 for an even pace.
        int pace = 0;
    };
    const Case cases[] = {
        {"anticlockwise", 10, 10, 2, 1, 0, 0, 5, true},
        {"clockwise", 10, 10, 2, -1, 0, 0, 5, true},
        {"small and fast", 6, 6, 2.5f, -1, 0, 0, 5, true},
        {"large and slow", 25, 25, 1, 1, 0, 0, 5, true},
        {"jittery", 8, 8, 2, 1, 0.8f, 0, 5, true},
        {"spiral", 8, 14, 2, -1, 0, 0, 5, true},
        {"tilted plane", 12, 12, 2, 1, 0, 0.8f, 5, true},
        {"too small for the minimum radius", 8, 8, 2, 1, 0, 0, 15, false},
        {"jitter at rest", 0, 0, 2, 1, 1.0f, 0, 5, false},
        // Faster than a hand draws: the tip whipping round at a stroke's turn.
        {"whipped round", 8, 8, 5, 1, 0, 0, 5, false},
        {"small and whipped round", 5, 5, 7, -1, 0, 0, 5, false},
        {"small and jittery", 6, 6, 1.5f, 1, 0.8f, 0, 5, true},
        {"slowing and speeding up", 10, 10, 1.5f, 1, 0, 0, 5, true, 1},
        // A tip resting and flicking round, again and again: the turn of a stroke.
        {"resting and flicking round", 10, 10, 1.5f, 1, 0, 0, 5, false, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Config config;
        config.setFloat("Gesture.Circle.MinRadius", c.minRadius);
        GestureRecogniser recogniser(config);
        const float turns = 2.0f, begin = 0.3f, end = begin + turns / c.turnsPerSecond;
        const Vector u{1, 0, 0}, v{0, std::cos(c.tilt), -std::sin(c.tilt)};
        std::uint32_t seed = 12345;
        const auto random = [&seed]
        {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        };
        // The share of the way round at a share of the time, by the pace.
        const auto paced = [&c, turns](float share)
        {
            if (c.pace == 0)
                return share;
            const auto speed = [&](float s)
            { return std::pow(1.0f + std::cos(2.0f * pi * turns * s), float(c.pace)); };
            constexpr int steps = 400;
            float done = 0.0f, all = 0.0f;
            for (int i = 0; i < steps; ++i)
            {
                const float s = (static_cast<float>(i) + 0.5f) / steps;
                all += speed(s);
                done += s < share ? speed(s) : 0.0f;
            }
            return done / all;
        };
        const auto path = [&](float t)
        {
            const float share = std::clamp((t - begin) / (end - begin), 0.0f, 1.0f);
            const float a = c.sense * 2.0f * pi * turns * paced(share);
            const float r = c.radius + (c.endRadius - c.radius) * share;
            const Vector jitter{random() * c.noise, random() * c.noise, random() * c.noise};
            return Vector{0, 200, -70} + u * (r * std::cos(a)) + v * (r * std::sin(a)) + jitter;
        };
        const auto gestures = replay(recogniser, end + 0.5f, path);
        EXPECT_EQ(count(gestures, Gesture::TYPE_SWIPE) + count(gestures, Gesture::TYPE_KEY_TAP) +
                      count(gestures, Gesture::TYPE_SCREEN_TAP),
                  0);
        if (!c.circle)
        {
            EXPECT_EQ(count(gestures, Gesture::TYPE_CIRCLE), 0);
            continue;
        }
        ASSERT_EQ(count(gestures, Gesture::TYPE_CIRCLE, Gesture::STATE_START), 1);
        ASSERT_EQ(count(gestures, Gesture::TYPE_CIRCLE, Gesture::STATE_STOP), 1);
        const auto& start = gestures.front();
        EXPECT_GE(start.progress, 0.74f);
        EXPECT_LE(start.progress, 0.95f);
        const Vector normal = u.cross(v) * c.sense;
        EXPECT_GT(start.normal.dot(normal), 0.95f);
        const FrameData::GestureRecord* last = nullptr;
        for (const auto& g : gestures)
            if (g.type == Gesture::TYPE_CIRCLE && g.state == Gesture::STATE_UPDATE)
                last = &g;
        ASSERT_NE(last, nullptr);
        EXPECT_NEAR(last->progress, turns, 0.1f);
        EXPECT_GT(last->radius, 0.75f * std::min(c.radius, c.endRadius));
        EXPECT_LT(last->radius, 1.25f * std::max(c.radius, c.endRadius));
        EXPECT_LT(last->center.distanceTo({0, 200, -70}), 0.5f * c.endRadius)
            << last->center.x << " " << last->center.y << " " << last->center.z;
    }
}

TEST(GestureRecogniserTest, SmallOrThinLoopsAreNoCircles)
{
    Config config;
    config.setFloat("Gesture.Circle.MinRadius", 15.0f);
    GestureRecogniser small(config);
    const auto tiny = [](float t) {
        return Vector{8.0f * std::cos(2 * pi * t), 200.0f + 8.0f * std::sin(2 * pi * t), -70};
    };
    EXPECT_EQ(count(replay(small, 2.0f, tiny), Gesture::TYPE_CIRCLE), 0);

    // A long thin loop, like a waving finger turning at each end.
    GestureRecogniser thin;
    const auto loop = [](float t) {
        return Vector{100.0f * std::cos(2 * pi * t), 200.0f + 10.0f * std::sin(2 * pi * t), -70};
    };
    EXPECT_EQ(count(replay(thin, 2.0f, loop), Gesture::TYPE_CIRCLE), 0);

    // A slow straight line, and a finger going back and forth along one.
    GestureRecogniser line;
    EXPECT_EQ(count(replay(line, 2.0f, stroke({1, 1, 0}, 200, 100)), Gesture::TYPE_CIRCLE), 0);
    GestureRecogniser zigzag;
    const auto backAndForth = [](float t) {
        return Vector{40.0f * std::sin(2 * pi * 1.5f * t), 200.0f, -70};
    };
    EXPECT_EQ(count(replay(zigzag, 2.0f, backAndForth), Gesture::TYPE_CIRCLE), 0);
}

TEST(GestureRecogniserTest, AHelixIsACircleButAPathBentOutOfItsPlaneIsNot)
{
    // Radius 10 mm, two turns a second facing the screen. The helix drifts 10 mm
    // toward the screen per turn, as a hand pushing forward while circling; the
    // bent path rises and falls 4 mm out of its plane twice per turn, as a tip
    // riding on a hand that rolls to and fro.
    struct Case
    {
        const char* name;
        float drift, bend; // mm per turn along the axis; mm out of the plane
        bool circle;
    };
    for (const Case c : {Case{"flat", 0, 0, true}, Case{"helix", 10, 0, true},
                         Case{"bent out of its plane", 0, 4, false}})
    {
        SCOPED_TRACE(c.name);
        GestureRecogniser recogniser;
        const auto path = [&c](float t)
        {
            const float turns = 2.0f * std::max(t - 0.2f, 0.0f);
            const float a = 2.0f * pi * turns;
            return Vector{10.0f * std::cos(a), 200.0f + 10.0f * std::sin(a),
                          -70.0f - c.drift * turns + c.bend * std::sin(2.0f * a)};
        };
        const auto gestures = replay(recogniser, 1.5f, path);
        EXPECT_EQ(count(gestures, Gesture::TYPE_CIRCLE, Gesture::STATE_START), c.circle ? 1 : 0);
    }
}

TEST(GestureRecogniserTest, AnArcIsACircleOnceItReachesMinArcAlsoWhenTheTipGoesNoFurther)
{
    // The tip sweeps an arc of radius 6 mm at three turns a second and then
    // leaves at 150 mm/s straight away from the centre, or goes on round the
    // circle. As with the tracking service, an arc just past MinArc (0.75 turns)
    // is one circle however the tip goes on; an arc short of it is none.
    struct Case
    {
        const char* name;
        float arcTurns;
        bool goesOnRound;
        int circles;
    };
    for (const Case c : {Case{"just past MinArc, then leaving the centre", 0.76f, false, 1},
                         Case{"going on round", 0.76f, true, 1},
                         Case{"short of MinArc, then leaving the centre", 0.6f, false, 0}})
    {
        SCOPED_TRACE(c.name);
        GestureRecogniser recogniser;
        const float radius = 6.0f, rate = 3.0f, arcTime = c.arcTurns / rate;
        const auto path = [&](float t)
        {
            const float s = std::clamp(t - 0.3f, 0.0f, c.goesOnRound ? 0.4f : arcTime);
            const float a = -0.5f * pi + 2.0f * pi * rate * s;
            const Vector centre{0.0f, 200.0f + radius, -70.0f}, radial{std::cos(a), std::sin(a), 0};
            const float away = c.goesOnRound ? 0.0f : std::clamp(t - 0.3f - arcTime, 0.0f, 0.25f);
            return centre + radial * (radius + away * 150.0f);
        };
        const auto gestures = replay(recogniser, 1.0f, path);
        EXPECT_EQ(count(gestures, Gesture::TYPE_CIRCLE, Gesture::STATE_START), c.circles);
        EXPECT_EQ(count(gestures, Gesture::TYPE_CIRCLE, Gesture::STATE_STOP), c.circles);
    }
}

TEST(GestureRecogniserTest, ACircleRightAfterAnotherAroundANewCentreIsOneMore)
{
    // A turn and a half of radius 10 mm at two turns a second, then on round a
    // centre 20 mm further out (a figure of eight), or away in a straight line.
    struct Case
    {
        const char* name;
        float secondTurns; // round the new centre; 0 for the straight line
        int circles;
    };
    for (const Case c :
         {Case{"one turn round the new centre", 1.0f, 2}, Case{"away in a straight line", 0.0f, 1}})
    {
        SCOPED_TRACE(c.name);
        GestureRecogniser recogniser;
        const float radius = 10.0f, rate = 2.0f, firstTurns = 1.5f;
        const float firstEnd = 0.3f + firstTurns / rate;
        const Vector first{0, 200, -70};
        const Vector second = first + Vector{-2.0f * radius, 0, 0};
        const auto path = [&](float t)
        {
            if (t < firstEnd)
            {
                const float a = 2.0f * pi * rate * std::max(t - 0.3f, 0.0f);
                return first + Vector{std::cos(a), std::sin(a), 0} * radius;
            }
            const float s = std::min(t - firstEnd, c.secondTurns / rate);
            if (c.secondTurns == 0.0f)
                return first + Vector{-radius - 100.0f * std::min(t - firstEnd, 0.5f), 0, 0};
            const float a = -2.0f * pi * rate * s;
            return second + Vector{std::cos(a), std::sin(a), 0} * radius;
        };
        const auto gestures = replay(recogniser, firstEnd + 1.0f, path);
        EXPECT_EQ(count(gestures, Gesture::TYPE_CIRCLE, Gesture::STATE_START), c.circles);
        EXPECT_EQ(count(gestures, Gesture::TYPE_CIRCLE, Gesture::STATE_STOP), c.circles);
    }
}

TEST(GestureRecogniserTest, FingersCurledIntoThePalmDrawNoCircles)
{
    // Radius 10 mm, two turns a second; the palm's centre lies 70 mm behind the
    // circle's centre (an extended finger) or 25 mm (a curled one).
    for (const float palmDistance : {70.0f, 25.0f})
    {
        SCOPED_TRACE(palmDistance);
        GestureRecogniser recogniser;
        const auto circle = [](float t)
        {
            const float a = 2.0f * pi * 2.0f * t;
            return Vector{10.0f * std::cos(a), 200.0f + 10.0f * std::sin(a), -70.0f};
        };
        FrameBuilder b(1000000);
        b.hand(1, {0, 200, -70.0f + palmDistance}).finger(10, circle(0));
        std::vector<FrameData::GestureRecord> gestures;
        for (int i = 0; i <= 120; ++i)
        {
            b.at(1000000 + i * frameTime);
            auto records = b.buildRecords();
            records->pointables[0].tipPosition = circle(static_cast<float>(i) * 0.01f);
            recogniser.process(*records);
            gestures.insert(gestures.end(), records->gestures.begin(), records->gestures.end());
        }
        EXPECT_EQ(count(gestures, Gesture::TYPE_CIRCLE, Gesture::STATE_START),
                  palmDistance > 45.0f ? 1 : 0);
    }
}

TEST(GestureRecogniserTest, QuickDownAndBackIsOneKeyTapInStateStop)
{
    GestureRecogniser recogniser;
    // 20 mm down in 50 ms, then back up.
    const auto path = [](float t)
    {
        const float depth = t < 0.2f ? 0.0f
                                     : (t < 0.25f ? (t - 0.2f) * 400.0f
                                                  : std::max(0.0f, 20.0f - (t - 0.25f) * 400.0f));
        return Vector{0, 200.0f - depth, -70};
    };
    const auto gestures = replay(recogniser, 0.6f, path);
    ASSERT_EQ(gestures.size(), 1u);
    EXPECT_EQ(gestures[0].type, Gesture::TYPE_KEY_TAP);
    EXPECT_EQ(gestures[0].state, Gesture::STATE_STOP);
    EXPECT_EQ(gestures[0].handIds[0], 1);
    EXPECT_NEAR(gestures[0].position.y, 180.0f, 0.5f);
    EXPECT_LT(gestures[0].direction.y, -0.99f);
}

TEST(GestureRecogniserTest, TapThresholdsComeFromTheConfig)
{
    struct Case
    {
        Vector axis; // direction of the push
        float distance;
        float seconds;
        int type; // the tap expected, or -1 for none
    };
    const Case cases[] = {
        {{0, -1, 0}, 20, 0.05f, Gesture::TYPE_KEY_TAP},
        {{0, 0, -1}, 20, 0.05f, Gesture::TYPE_SCREEN_TAP},
        {{0, -1, 0}, 4, 0.04f, -1}, // shorter than MinDistance 5
        {{0, -1, 0}, 20, 0.6f, -1}, // slower than MinDownVelocity 45 and longer than the history
        {{1, -0.5f, 0}, 20, 0.05f, -1}, // mostly sideways
    };
    for (const auto& c : cases)
    {
        Config config;
        config.setFloat("Gesture.KeyTap.MinDistance", 5.0f);
        config.setFloat("Gesture.KeyTap.MinDownVelocity", 45.0f);
        config.setFloat("Gesture.ScreenTap.MinDistance", 5.0f);
        GestureRecogniser recogniser(config);
        const Vector dir = c.axis.normalized();
        const auto path = [&](float t)
        {
            const float d =
                t < 0.1f ? 0.0f
                : t < 0.1f + c.seconds
                    ? (t - 0.1f) / c.seconds * c.distance
                    : std::max(0.0f, c.distance - (t - 0.1f - c.seconds) / c.seconds * c.distance);
            return Vector{0, 200, -70} + dir * d;
        };
        const auto gestures = replay(recogniser, 0.3f + 2 * c.seconds, path);
        if (c.type < 0)
            EXPECT_EQ(gestures.size(), 0u) << c.distance << " " << c.seconds;
        else
        {
            ASSERT_EQ(gestures.size(), 1u) << c.distance << " " << c.seconds;
            EXPECT_EQ(gestures[0].type, c.type);
        }
    }
}

TEST(GestureRecogniserTest, DisabledTypesAreNotReported)
{
    GestureRecogniser recogniser;
    recogniser.setEnabledTypes(1u << Gesture::TYPE_CIRCLE);
    EXPECT_EQ(replay(recogniser, 1.0f, stroke({1, 0, 0}, 250, 1500)).size(), 0u);
}

TEST(GestureRecogniserTest, EachFingerSwipesOnItsOwnWithItsOwnId)
{
    GestureRecogniser recogniser;
    FrameBuilder b(0);
    b.hand(1, {0, 200, 0})
        .finger(10, {0, 200, -70})
        .hand(2, {100, 200, 0})
        .finger(20, {100, 200, -70});
    std::vector<FrameData::GestureRecord> stops;
    for (int i = 1; i <= 30; ++i)
    {
        // Both fingers sweep 300 mm at 1500 mm/s, one left and one right, then rest.
        b.at(i * frameTime);
        if (i <= 20)
            b.movePointable(10, {-15, 0, 0}).movePointable(20, {15, 0, 0});
        auto records = b.buildRecords();
        recogniser.process(*records);
        for (const auto& g : records->gestures)
            if (g.state == Gesture::STATE_STOP)
                stops.push_back(g);
    }
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_NE(stops[0].id, stops[1].id);
    for (const auto& g : stops)
    {
        const bool first = g.pointableIds[0] == 10;
        EXPECT_EQ(g.handIds[0], first ? 1 : 2);
        EXPECT_NEAR(g.direction.x, first ? -1.0f : 1.0f, 1e-3f);
    }
}
