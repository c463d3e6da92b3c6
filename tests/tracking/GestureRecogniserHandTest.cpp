// Whole-hand motions built in code, with what the tracking service reports for such
// motion as the expected result. One stroke of the hand is a swipe on each finger
// that went far and fast enough, each with its own id; the thumb, nearer the wrist
// the hand turns about, travels less and makes none. A quick downward stroke that
// rebounds ends in key taps on the fingers as their swipes end. Any finger circles,
// the thumb too, also while the hand rolls a little, and two fingers may circle at
// once. The same motion gives the same gestures whichever form the frames come in.

#include "tracking/leap/FrameData.h"
#include "tracking/leap/Gesture.h"
#include "tracking/leap/GestureRecogniser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

using namespace Leap;

namespace
{
constexpr float pi = 3.14159265f;
constexpr std::int64_t frameTime = 9000; // about 110 frames a second, as the service runs
constexpr std::int32_t handId = 3;
constexpr std::int32_t thumb = 30, indexFinger = 31, littleFinger = 34;

/** A right hand held flat, fingers toward the screen: where each tip lies from the
    wrist (thumb, index, middle, ring, little), and the palm's centre. */
const std::array<Vector, 5> tipsFromWrist{
    {{-55, 0, -85}, {-25, 0, -145}, {0, 0, -150}, {20, 0, -145}, {40, 0, -130}}};
const Vector palmFromWrist{0, 0, -50};

/** Turns v about the y axis (yaw) or the x axis (pitch) by a radians. */
Vector yaw(Vector v, float a)
{
    return {v.x * std::cos(a) + v.z * std::sin(a), v.y, -v.x * std::sin(a) + v.z * std::cos(a)};
}
Vector pitch(Vector v, float a)
{
    return {v.x, v.y * std::cos(a) - v.z * std::sin(a), v.y * std::sin(a) + v.z * std::cos(a)};
}

/** Smooth from 0 to 1 over [begin, begin + duration]: at rest at both ends. */
float ease(float t, float begin, float duration)
{
    const float u = std::clamp((t - begin) / duration, 0.0f, 1.0f);
    return 0.5f - 0.5f * std::cos(pi * u);
}

/** Where the wrist is and how the hand is turned at a time, and tips that follow
    their own path (the rest follow the hand). */
struct Pose
{
    Vector wrist{0, 200, 60};
    std::function<Vector(Vector)> turn = [](Vector v) { return v; };
    std::map<std::int32_t, Vector> ownTips;
};

/** The frame of a pose in the classic service's form: stabilised positions that
    lag, the tracker's tip velocities, times visible and finger lengths. */
FrameData classicFrame(std::int64_t time, const Pose& pose)
{
    FrameData f;
    f.timestamp = time;
    f.hasGestures = false;
    auto* hand = f.hands.add();
    hand->id = handId;
    hand->palmPosition = pose.wrist + pose.turn(palmFromWrist);
    hand->stabilizedPalmPosition = hand->palmPosition + Vector{3, -2, 1};
    hand->hasStabilizedPosition = true;
    hand->palmNormal = pose.turn({0, -1, 0});
    hand->direction = pose.turn({0, 0, -1});
    hand->confidence = 0.4f;
    hand->hasConfidence = true;
    for (int i = 0; i < 5; ++i)
    {
        auto* p = f.pointables.add();
        p->id = handId * 10 + i;
        const auto finger = static_cast<std::size_t>(i);
        p->handId = handId;
        const auto own = pose.ownTips.find(p->id);
        p->tipPosition =
            own != pose.ownTips.end() ? own->second : pose.wrist + pose.turn(tipsFromWrist[finger]);
        p->stabilizedTipPosition = p->tipPosition + Vector{4, 3, -2};
        p->hasStabilizedPosition = true;
        p->tipVelocity = Vector{2500, 0, 0}; // nonsense: speeds come from positions
        p->direction = pose.turn({0, 0, -1});
        p->length = 60.0f;
        p->width = 18.0f;
        p->timeVisible = 1.0f;
        p->extended = true;
        p->hasExtended = true;
    }
    return f;
}

/** The same frame as the current service's WebSocket bridge sends it: no
    stabilised positions, no tip velocities, lengths and widths wrong, confidence
    always 1. */
FrameData bridgeFrame(std::int64_t time, const Pose& pose)
{
    FrameData f = classicFrame(time, pose);
    f.hands[0].stabilizedPalmPosition = {};
    f.hands[0].hasStabilizedPosition = false;
    f.hands[0].confidence = 1.0f;
    for (auto& p : f.pointables)
    {
        p.stabilizedTipPosition = {};
        p.hasStabilizedPosition = false;
        p.tipVelocity = {};
        p.length = 9.0f;
        p.width = 1.7f;
        p.timeVisible = 0.0f;
    }
    return f;
}

struct Seen
{
    std::int64_t time;
    FrameData::GestureRecord gesture;
};

std::vector<Seen> recognise(float seconds, const std::function<Pose(float)>& motion,
                            bool bridge = false)
{
    GestureRecogniser recogniser;
    std::vector<Seen> out;
    for (int i = 0; i * frameTime <= static_cast<std::int64_t>(seconds * 1e6f); ++i)
    {
        const std::int64_t time = 1000000 + i * frameTime;
        const Pose pose = motion(static_cast<float>(i * frameTime) * 1e-6f);
        FrameData f = bridge ? bridgeFrame(time, pose) : classicFrame(time, pose);
        recogniser.process(f);
        for (const auto& g : f.gestures)
            out.push_back({time, g});
    }
    return out;
}

std::vector<Seen> stops(const std::vector<Seen>& seen, int type)
{
    std::vector<Seen> out;
    for (const auto& s : seen)
        if (s.gesture.type == type && s.gesture.state == Gesture::STATE_STOP)
            out.push_back(s);
    return out;
}

/** The hand turns about the wrist from +40 to -40 degrees of yaw in 0.2 s: the
    tips sweep right, the fingers' 170 to 200 mm, the thumb's 130 mm. */
Pose sideStroke(float t)
{
    Pose pose;
    const float a = 40.0f * pi / 180.0f * (1.0f - 2.0f * ease(t, 0.1f, 0.2f));
    pose.turn = [a](Vector v) { return yaw(v, a); };
    return pose;
}

/** The hand pitches about the wrist from 35 degrees up to 45 down in 0.2 s, and
    rebounds 25 degrees in 0.1 s: the fingers' tips go down 190 to 210 mm, the
    thumb's 120 mm, and come back 60 mm. */
Pose downStroke(float t)
{
    Pose pose;
    const float a =
        (35.0f - 80.0f * ease(t, 0.1f, 0.2f) + 25.0f * ease(t, 0.3f, 0.1f)) * pi / 180.0f;
    pose.turn = [a](Vector v) { return pitch(v, a); };
    return pose;
}
} // namespace

TEST(GestureRecogniserHandTest, OneStrokeOfTheHandIsASwipeOnEachFingerButTheThumb)
{
    const auto seen = recognise(0.6f, sideStroke);
    const auto swipes = stops(seen, Gesture::TYPE_SWIPE);
    std::vector<std::int32_t> fingers;
    std::vector<std::int32_t> ids;
    for (const auto& s : swipes)
    {
        fingers.push_back(s.gesture.pointableIds[0]);
        ids.push_back(s.gesture.id);
        EXPECT_EQ(s.gesture.handIds[0], handId);
        EXPECT_GT(s.gesture.direction.x, 0.9f) << s.gesture.pointableIds[0];
        // All of them end together, when the hand stops.
        EXPECT_LE(std::llabs(s.time - swipes.front().time), 20000);
    }
    std::sort(fingers.begin(), fingers.end());
    EXPECT_EQ(fingers, (std::vector<std::int32_t>{31, 32, 33, 34}));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "each swipe has its own id";
    EXPECT_TRUE(stops(seen, Gesture::TYPE_CIRCLE).empty());
    EXPECT_TRUE(stops(seen, Gesture::TYPE_KEY_TAP).empty());
}

TEST(GestureRecogniserHandTest, AQuickDownwardStrokeEndsInKeyTapsAsTheSwipesEnd)
{
    const auto seen = recognise(0.7f, downStroke);
    const auto swipes = stops(seen, Gesture::TYPE_SWIPE);
    const auto taps = stops(seen, Gesture::TYPE_KEY_TAP);
    std::map<std::int32_t, std::int64_t> swipeEnds;
    for (const auto& s : swipes)
    {
        EXPECT_LT(s.gesture.direction.y, -0.7f);
        swipeEnds[s.gesture.pointableIds[0]] = s.time;
    }
    EXPECT_EQ(swipeEnds.size(), 4u);
    EXPECT_EQ(swipeEnds.count(thumb), 0u);
    std::map<std::int32_t, int> tapsPerFinger;
    for (const auto& t : taps)
    {
        const auto finger = t.gesture.pointableIds[0];
        ++tapsPerFinger[finger];
        EXPECT_LT(t.gesture.direction.y, -0.7f);
        if (swipeEnds.count(finger) != 0)
        {
            EXPECT_LE(std::llabs(t.time - swipeEnds[finger]), 80000) << finger;
        }
    }
    for (std::int32_t finger = indexFinger; finger <= littleFinger; ++finger)
        EXPECT_EQ(tapsPerFinger[finger], 1) << finger;
    EXPECT_TRUE(stops(seen, Gesture::TYPE_SCREEN_TAP).empty());
}

TEST(GestureRecogniserHandTest, AnyFingerCirclesTheThumbTooAndTwoAtOnce)
{
    struct Case
    {
        const char* name;
        std::vector<std::int32_t> circling;
        float rollDegrees; // the hand rolls to and fro by this much meanwhile
    };
    const Case cases[] = {
        {"thumb", {thumb}, 0.0f},
        {"thumb while the hand rolls", {thumb}, 20.0f},
        {"index and middle at once", {indexFinger, 32}, 0.0f},
        {"little finger", {littleFinger}, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Radius 12 mm, one and a half turns a second, facing the screen, for
        // 1.2 s from 0.1 s, clockwise as the user sees it.
        const auto motion = [&c](float t)
        {
            Pose pose;
            const float roll = c.rollDegrees * pi / 180.0f * std::sin(2.0f * pi * t);
            pose.turn = [roll](Vector v)
            {
                // A roll about the hand's own axis (z).
                return Vector{v.x * std::cos(roll) - v.y * std::sin(roll),
                              v.x * std::sin(roll) + v.y * std::cos(roll), v.z};
            };
            const float a = -2.0f * pi * 1.5f * std::clamp(t - 0.1f, 0.0f, 1.2f);
            for (const auto id : c.circling)
            {
                const auto finger = static_cast<std::size_t>(id - handId * 10);
                const Vector rest = pose.wrist + pose.turn(tipsFromWrist[finger]);
                pose.ownTips[id] = rest + Vector{12.0f * std::cos(a), 12.0f * std::sin(a), 0};
            }
            return pose;
        };
        const auto seen = recognise(1.8f, motion);
        const auto circles = stops(seen, Gesture::TYPE_CIRCLE);
        std::vector<std::int32_t> fingers;
        for (const auto& s : circles)
        {
            fingers.push_back(s.gesture.pointableIds[0]);
            EXPECT_LT(s.gesture.normal.z, -0.9f) << "clockwise as the user sees it";
            if (c.rollDegrees == 0.0f) // rolling, the hand carries the tip round too
            {
                EXPECT_NEAR(s.gesture.radius, 12.0f, 3.0f);
            }
        }
        std::sort(fingers.begin(), fingers.end());
        EXPECT_EQ(fingers, c.circling);
        EXPECT_TRUE(stops(seen, Gesture::TYPE_SWIPE).empty());
        EXPECT_TRUE(stops(seen, Gesture::TYPE_KEY_TAP).empty());
        EXPECT_TRUE(stops(seen, Gesture::TYPE_SCREEN_TAP).empty());
    }
}

TEST(GestureRecogniserHandTest, BothFormsOfFrameGiveTheSameGestures)
{
    // A stroke to the side, a downward stroke that rebounds, and a circle.
    const auto motion = [](float t)
    {
        if (t < 0.6f)
            return sideStroke(t);
        if (t < 1.3f)
            return downStroke(t - 0.6f);
        Pose pose = downStroke(1.0f); // where the downward stroke ended
        const float a = 2.0f * pi * 1.5f * std::min(t - 1.3f, 1.0f);
        pose.ownTips[indexFinger] = pose.wrist + pose.turn(tipsFromWrist[1]) +
                                    Vector{12.0f * std::cos(a), 12.0f * std::sin(a), 0};
        return pose;
    };
    const auto classic = recognise(2.8f, motion, false);
    const auto bridge = recognise(2.8f, motion, true);
    ASSERT_EQ(classic.size(), bridge.size());
    for (std::size_t i = 0; i < classic.size(); ++i)
    {
        EXPECT_EQ(classic[i].time, bridge[i].time);
        EXPECT_EQ(classic[i].gesture.type, bridge[i].gesture.type);
        EXPECT_EQ(classic[i].gesture.state, bridge[i].gesture.state);
        EXPECT_EQ(classic[i].gesture.pointableIds[0], bridge[i].gesture.pointableIds[0]);
    }
    for (const int type : {Gesture::TYPE_SWIPE, Gesture::TYPE_KEY_TAP, Gesture::TYPE_CIRCLE})
        EXPECT_FALSE(stops(classic, type).empty()) << type;
}
