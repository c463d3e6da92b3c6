// Frames of the current tracking service's WebSocket bridge: what the bridge writes
// (BridgeFrameWriter, the stand-in the tools and tests use), and what Korvana makes of
// it, so that the trackers see from a bridge frame what they see from the classic
// frame of the same motion.

#include "BridgeFrameWriter.h"
#include "LoopbackTrackingServer.h"

#include "tracking/leap/FrameParser.h"
#include "tracking/leap/FramePreparer.h"
#include "tracking/leap/LiveMessageReader.h"
#include "tracking/leap/MotionEstimator.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <regex>

using korvana::BridgeFrameWriter;
using korvana::LoopbackTrackingServer;

namespace
{
const std::string recordingsDir = KORVANA_RECORDINGS_DIR;

std::shared_ptr<Leap::FrameData> parse(const std::string& json)
{
    Leap::FrameParser parser;
    auto frame = std::make_shared<Leap::FrameData>();
    EXPECT_TRUE(parser.parse(json, *frame)) << parser.lastError() << "\n" << json.substr(0, 200);
    return frame;
}

float median(std::vector<float> values)
{
    if (values.empty())
        return 0.0f;
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}
} // namespace

TEST(BridgeFrames, AreWrittenAsTheBridgeWritesThem)
{
    const auto frames = LoopbackTrackingServer::loadRecording(recordingsDir + "/wave.json");
    ASSERT_FALSE(frames.empty());
    const auto text = BridgeFrameWriter::write(frames[60].json);
    EXPECT_EQ(BridgeFrameWriter::versionMessage(), R"({"version":6})");

    // Its keys and no others; ": " after each key; every fraction with six decimals.
    for (const char* key :
         {"\"currentFrameRate\": ", "\"devices\": []", "\"hands\": [", "\"pointables\": [",
          "\"armBasis\": [[", "\"palmWidth\": ", "\"bases\": [[[", "\"btipPosition\": [",
          "\"carpPosition\": [", "\"confidence\": 1.000000"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    for (const char* key : {"gestures", "interactionBox", "\"r\"", "\"s\"", "\"t\"", "stabilized",
                            "tipVelocity", "sphere", "tool", "touch"})
        EXPECT_EQ(text.find(key), std::string::npos) << key;
    EXPECT_FALSE(std::regex_search(text, std::regex(R"(\.\d{1,5}[,\]} ])")));
    EXPECT_FALSE(std::regex_search(text, std::regex(R"(\.\d{7,})")));

    // Pointable ids are hand id x 10 + finger type, the tip is the bone tip, and the
    // length and width carry the bridge's wrong values: a bone's width, and a tenth
    // of the sum of the four bones' widths.
    simdjson::dom::parser json;
    const auto bridge = json.parse(text);
    simdjson::dom::parser json2;
    const auto classic = json2.parse(frames[60].json);
    ASSERT_EQ(bridge["pointables"].get_array().size(), classic["pointables"].get_array().size());
    for (auto p : bridge["pointables"].get_array())
    {
        const auto id = int64_t(p["id"]);
        EXPECT_EQ(id, int64_t(p["handId"]) * 10 + int64_t(p["type"]));
        EXPECT_EQ(simdjson::minify(p["tipPosition"]), simdjson::minify(p["btipPosition"]));
        for (auto c : classic["pointables"].get_array())
            if (int64_t(c["id"]) == id)
            {
                EXPECT_NEAR(double(p["length"]), double(c["width"]), 1e-5);
                EXPECT_NEAR(double(p["width"]), 0.4 * double(c["width"]), 1e-5);
            }
    }
}

TEST(BridgeFrames, GiveTheTrackersWhatTheClassicFramesOfTheSameMotionGive)
{
    // Every recording whose frames carry joints: the bridge always sends them.
    for (const char* name : {"wave.json", "confidence-demo.json", "Waiting-110fps.json"})
    {
        SCOPED_TRACE(name);
        const auto frames = LoopbackTrackingServer::loadRecording(recordingsDir + "/" + name);
        ASSERT_FALSE(frames.empty());
        Leap::FramePreparer classicPreparer, bridgePreparer;
        std::vector<float> speeds, velocityErrors;
        int fingers = 0;
        for (const auto& recorded : frames)
        {
            const auto classicFrame = classicPreparer.prepare(parse(recorded.json), true);
            const auto bridgeFrame =
                bridgePreparer.prepare(parse(BridgeFrameWriter::write(recorded.json)), false);
            ASSERT_EQ(bridgeFrame.id(), classicFrame.id());
            ASSERT_EQ(bridgeFrame.timestamp(), classicFrame.timestamp());
            ASSERT_EQ(bridgeFrame.hands().count(), classicFrame.hands().count());
            ASSERT_EQ(bridgeFrame.pointables().count(), classicFrame.pointables().count());
            for (const auto& c : classicFrame.pointables())
            {
                const auto b = bridgeFrame.pointable(c.id());
                ASSERT_TRUE(b.isValid()) << c.id();
                ++fingers;
                // What the finger count reads: length, time visible, the tip.
                EXPECT_NEAR(b.length(), c.length(), c.length() * 0.005f) << c.id();
                EXPECT_FLOAT_EQ(b.timeVisible(), c.timeVisible()) << c.id();
                EXPECT_LT(b.tipPosition().distanceTo(c.tipPosition()), 1e-3f);
                EXPECT_EQ(b.isExtended(), c.isExtended());
                EXPECT_EQ(b.hand().id(), c.hand().id());
                // A width a finger can have, near the service's.
                EXPECT_GT(b.width(), c.width() * 0.6f);
                EXPECT_LT(b.width(), c.width() * 1.5f);
                speeds.push_back(c.tipVelocity().magnitude());
                velocityErrors.push_back(b.tipVelocity().distanceTo(c.tipVelocity()));
            }
        }
        EXPECT_GT(fingers, 100);
        // The velocities worked out from the positions follow the service's own.
        EXPECT_LT(median(velocityErrors), 0.2f * median(speeds) + 20.0f)
            << median(velocityErrors) << " against speeds of " << median(speeds);
    }
}

TEST(BridgeFrames, AFingerLengthThatDisagreesWithItsJointsIsTakenFromThem)
{
    // A finger along x: knuckle at 0, the next joints at 40 and 65, the tip at 100;
    // it leaves the palm halfway along its first bone.
    constexpr float finger = 20.0f + 25.0f + 35.0f;
    struct Case
    {
        const char* what;
        int type;
        float given;
        bool joints;
        float expected;
    } cases[] = {
        {"the service's own, kept", 1, 63.0f, true, 63.0f},
        {"none given", 1, 0.0f, true, finger},
        {"a bone's width instead", 2, 17.0f, true, finger},
        {"far too long", 3, 200.0f, true, finger},
        {"the thumb counts from its second bone", 0, 18.0f, true, 25.0f + 35.0f},
        {"no joints: as given", 1, 17.0f, false, 17.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Leap::FrameData frame;
        auto* hand = frame.hands.add();
        hand->id = 1;
        auto* p = frame.pointables.add();
        p->id = 10 + c.type;
        p->handId = 1;
        p->fingerType = static_cast<std::int8_t>(c.type);
        p->length = c.given;
        p->width = 17.0f;
        p->tipPosition = {100, 0, 0};
        if (c.joints)
        {
            p->mcpPosition = {0, 0, 0};
            p->pipPosition = {40, 0, 0};
            p->dipPosition = {65, 0, 0};
            p->joints = Leap::FrameData::PointableRecord::jointMcp |
                        Leap::FrameData::PointableRecord::jointPip |
                        Leap::FrameData::PointableRecord::jointDip;
        }
        Leap::FrameParser::completeRecords(frame);
        EXPECT_NEAR(frame.pointables[0].length, c.expected, 1e-3f);
    }
}

TEST(BridgeFrames, WidthsFarFromThePalmsAreTakenFromIt)
{
    for (const float given : {7.0f, 16.0f, 60.0f})
    {
        SCOPED_TRACE(given);
        Leap::FrameData frame;
        auto* hand = frame.hands.add();
        hand->id = 1;
        hand->palmWidth = 85.0f;
        auto* p = frame.pointables.add();
        p->id = 11;
        p->handId = 1;
        p->width = given;
        Leap::FrameParser::completeRecords(frame);
        EXPECT_FLOAT_EQ(frame.pointables[0].width, given == 16.0f ? 16.0f : 17.0f);
    }
}

TEST(BridgeFrames, ValuesJsonHasNoWordForAreSkippedWhole)
{
    const auto frames = LoopbackTrackingServer::loadRecording(recordingsDir + "/wave.json");
    const auto good = BridgeFrameWriter::write(frames[10].json);
    Leap::LiveMessageReader reader;
    Leap::FrameData frame;
    ASSERT_EQ(reader.read(good, frame), Leap::LiveMessageReader::Kind::frame);
    const auto spoilt = [&](const std::string& value)
    {
        auto text = good;
        const auto at = text.find("\"palmWidth\": ") + 13;
        const auto end = text.find(',', at);
        return text.replace(at, end - at, value);
    };
    for (const char* value : {"nan", "-nan", "undefined", "inf", "-inf"})
    {
        SCOPED_TRACE(value);
        EXPECT_EQ(reader.read(spoilt(value), frame), Leap::LiveMessageReader::Kind::refused);
        EXPECT_FALSE(reader.lastError().empty());
        // The next good frame reads as if nothing had happened.
        EXPECT_EQ(reader.read(good, frame), Leap::LiveMessageReader::Kind::frame);
        EXPECT_EQ(frame.hands.size(), 1u);
    }
}

TEST(MotionEstimator, VelocitiesFollowThePositionsAndKnownValuesStay)
{
    Leap::MotionEstimator estimator;
    const Leap::Vector velocity{800.0f, -300.0f, 0.0f}; // mm/s
    const std::int64_t step = 9000;                     // about 110 frames a second
    Leap::FrameData frame;
    for (int i = 0; i < 40; ++i)
    {
        frame.clear();
        frame.timestamp = 1000000 + i * step;
        auto* hand = frame.hands.add();
        hand->id = 1;
        hand->palmPosition = {0.0f, 200.0f, 0.0f};
        auto* moving = frame.pointables.add();
        moving->id = 11;
        moving->handId = 1;
        moving->tipPosition =
            Leap::Vector{-100.0f, 250.0f, -50.0f} + velocity * float(double(i * step) * 1e-6);
        auto* told = frame.pointables.add();
        told->id = 12;
        told->handId = 1;
        told->tipPosition = {10.0f * float(i), 250.0f, -50.0f};
        told->tipVelocity = {1.0f, 2.0f, 3.0f};
        told->hasTipVelocity = true;
        estimator.process(frame);
        if (i == 0)
        {
            // Seen once: no velocity yet, and the stabilised position is the position.
            EXPECT_EQ(frame.pointables[0].tipVelocity, Leap::Vector{});
            EXPECT_EQ(frame.pointables[0].stabilizedTipPosition, frame.pointables[0].tipPosition);
        }
    }
    EXPECT_LT(frame.pointables[0].tipVelocity.distanceTo(velocity), 1.0f);
    EXPECT_EQ(frame.pointables[1].tipVelocity, (Leap::Vector{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(frame.hands[0].palmVelocity, Leap::Vector{});
    // The stabilised tip lags a fast finger by a little, never ahead of it.
    const auto lag = frame.pointables[0].tipPosition - frame.pointables[0].stabilizedTipPosition;
    EXPECT_GT(lag.dot(velocity), 0.0f);
    EXPECT_LT(lag.magnitude(), 40.0f);
    EXPECT_EQ(frame.hands[0].stabilizedPalmPosition, frame.hands[0].palmPosition); // at rest

    // A finger that misses a frame starts again.
    frame.clear();
    frame.timestamp = 2000000;
    estimator.process(frame);
    frame.timestamp = 2009000;
    auto* back = frame.pointables.add();
    back->id = 11;
    back->tipPosition = {0, 0, 0};
    estimator.process(frame);
    EXPECT_EQ(frame.pointables[0].tipVelocity, Leap::Vector{});
}
