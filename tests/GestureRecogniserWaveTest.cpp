// Measures the built-in recogniser against the tracking service's own detections
// in a real recording: the file's gestures are set aside, the frames replayed
// without them, and our gestures matched to the file's.

#include "tracking/leap/FramePreparer.h"
#include "tracking/leap/Gesture.h"
#include "tracking/leap/Recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{

struct Detection
{
    int type;
    int hand;
    std::int64_t stopTime;
    int directionClass; // swipes: dominant axis and sign; 0 otherwise
    bool matched = false;
};

int directionClassOf(const Leap::Vector& d)
{
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az)
        return d.x < 0 ? 1 : 2;
    if (ay >= az)
        return d.y < 0 ? 3 : 4;
    return d.z < 0 ? 5 : 6;
}

/** The stops (taps appear only as stops) of every gesture in a frame. */
void collectStops(const Leap::FrameData& frame, std::vector<Detection>& out)
{
    for (const auto& g : frame.gestures)
    {
        if (g.state != Leap::Gesture::STATE_STOP || g.handIds.empty())
            continue;
        out.push_back({g.type, g.handIds[0], frame.timestamp,
                       g.type == Leap::Gesture::TYPE_SWIPE ? directionClassOf(g.direction) : 0});
    }
}

struct Score
{
    int expected = 0;
    int found = 0;
    int extra = 0;
};

/** Matches each of the file's gestures to the nearest unmatched one of ours of
    the same type, hand and direction class that stopped within 150 ms. */
std::map<int, Score> match(std::vector<Detection>& file, std::vector<Detection>& ours)
{
    std::map<int, Score> scores;
    for (auto& f : file)
    {
        ++scores[f.type].expected;
        Detection* best = nullptr;
        for (auto& o : ours)
        {
            if (o.matched || o.type != f.type || o.hand != f.hand ||
                o.directionClass != f.directionClass ||
                std::llabs(o.stopTime - f.stopTime) > 150000)
                continue;
            if (best == nullptr ||
                std::llabs(o.stopTime - f.stopTime) < std::llabs(best->stopTime - f.stopTime))
                best = &o;
        }
        if (best != nullptr)
        {
            best->matched = true;
            ++scores[f.type].found;
        }
    }
    for (const auto& o : ours)
        if (!o.matched)
            ++scores[o.type].extra;
    return scores;
}

std::map<int, Score> measure(const std::string& file, const Leap::Config& config)
{
    std::string error;
    auto recording = Leap::Recording::load(std::string(KORVANA_RECORDINGS_DIR) + "/" + file, error);
    EXPECT_NE(recording, nullptr) << error;
    if (recording == nullptr)
        return {};

    Leap::FramePreparer preparer(config);
    preparer.setEnabledTypes(
        (1u << Leap::Gesture::TYPE_SWIPE) | (1u << Leap::Gesture::TYPE_CIRCLE) |
        (1u << Leap::Gesture::TYPE_KEY_TAP) | (1u << Leap::Gesture::TYPE_SCREEN_TAP));
    std::vector<Detection> theirs, ours;
    for (int i = 0; i < recording->frameCount(); ++i)
    {
        const auto& records = recording->frameRecords(i);
        collectStops(records, theirs);
        const Leap::Frame frame =
            preparer.prepare(std::make_shared<Leap::FrameData>(records), false);
        collectStops(*frame.records(), ours);
    }
    return match(theirs, ours);
}

const char* typeName(int type)
{
    switch (type)
    {
    case Leap::Gesture::TYPE_SWIPE:
        return "swipe";
    case Leap::Gesture::TYPE_CIRCLE:
        return "circle";
    case Leap::Gesture::TYPE_KEY_TAP:
        return "keyTap";
    case Leap::Gesture::TYPE_SCREEN_TAP:
        return "screenTap";
    default:
        return "?";
    }
}

void print(const char* title, const std::map<int, Score>& scores)
{
    std::printf("%s\n", title);
    for (const auto& [type, s] : scores)
        std::printf("  %-9s found %d of %d, extra %d\n", typeName(type), s.found, s.expected,
                    s.extra);
}

int totalExtras(const std::map<int, Score>& scores)
{
    int extras = 0;
    for (const auto& entry : scores)
        extras += entry.second.extra;
    return extras;
}

} // namespace

TEST(GestureRecogniserWaveTest, FindsTheServicesSwipesAndKeyTaps)
{
    // Our default thresholds; the recording does not say which ones the service
    // ran with.
    auto scores = measure("wave.json", Leap::Config());
    print("wave.json, default thresholds:", scores);

    EXPECT_GE(scores[Leap::Gesture::TYPE_SWIPE].found, 7);
    EXPECT_EQ(scores[Leap::Gesture::TYPE_SWIPE].expected, 8);
    EXPECT_GE(scores[Leap::Gesture::TYPE_KEY_TAP].found, 4);
    EXPECT_EQ(scores[Leap::Gesture::TYPE_KEY_TAP].expected, 5);
    EXPECT_LE(totalExtras(scores), 2);
}

TEST(GestureRecogniserWaveTest, ReportsFiguresUnderTheApplicationsSettings)
{
    // The thresholds the application sets are far more eager than the service's
    // defaults; these figures are printed for comparison only.
    Leap::Config config;
    config.setFloat("Gesture.Swipe.MinLength", 50.0f);
    config.setFloat("Gesture.Swipe.MinVelocity", 700.0f);
    config.setFloat("Gesture.Circle.MinRadius", 15.0f);
    config.setFloat("Gesture.KeyTap.MinDownVelocity", 45.0f);
    config.setFloat("Gesture.KeyTap.MinDistance", 5.0f);
    config.setFloat("Gesture.ScreenTap.MinForwardVelocity", 45.0f);
    auto scores = measure("wave.json", config);
    print("wave.json, application settings:", scores);
    EXPECT_GE(scores[Leap::Gesture::TYPE_SWIPE].found, 7);
}
