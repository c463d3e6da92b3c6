/*
 * Checks that FrameParser turns one JSON frame from the tracking service into FrameData records,
 * and that a Frame built over those records answers lookups by id for hands, pointables and
 * gestures. The tests cover a full sample frame, the presence flags set when optional fields are
 * missing, and the rejection of malformed input with a message from lastError. They also check
 * that long lists are cut to FrameData::maxPointables and that a parser and a FrameData reused
 * across calls keep nothing from an earlier frame.
 */
#include "tracking/leap/FrameParser.h"
#include "tracking/leap/Frame.h"
#include "tracking/leap/Gesture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Leap;

namespace
{
// Hand 12 and pointable 111 carry only a few fields, so the optional fields are exercised both
// present and absent. Gesture 92 has a type the parser does not know, and the whole-frame test
// expects it to be dropped.
const char* const sampleFrame = R"({
  "currentFrameRate": 115.5, "id": 148271, "timestamp": 12630188863,
  "interactionBox": {"center": [0, 200, 0], "size": [235.2, 235.2, 147.7]},
  "r": [[1, 0, 0], [0, 1, 0], [0, 0, 1]], "s": 1.2, "t": [1, 2, 3],
  "hands": [{"id": 11, "type": "right", "confidence": 0.6,
             "direction": [0.03, 0.99, -0.09], "palmNormal": [0.04, -0.09, -0.99],
             "palmPosition": [63.7, 190.5, 36.3], "palmVelocity": [156.6, -25.2, -17.6],
             "stabilizedPalmPosition": [59.8, 190.9, 36.7], "sphereRadius": 99.5,
             "grabStrength": 0, "pinchStrength": 0.25, "timeVisible": 12630,
             "r": [[1, 0, 0], [0, 1, 0], [0, 0, 1]], "s": 1.2, "t": [1, 2, 3]},
            {"id": 12, "type": "left", "palmPosition": [-50, 150, 0]}],
  "pointables": [{"id": 110, "handId": 11, "direction": [-0.7, 0.7, -0.1], "extended": true,
                  "length": 51.6, "width": 18.8, "tipPosition": [-29.5, 201.3, 32.3],
                  "stabilizedTipPosition": [-32.6, 198.6, 32.4], "tipVelocity": [219, 175, -8],
                  "tool": false, "timeVisible": 0.5, "touchZone": "hovering", "type": 0,
                  "dipPosition": [1, 2, 3], "mcpPosition": [1, 2, 3]},
                 {"id": 111, "handId": 11, "tipPosition": [49.4, 282.7, 3.8], "extended": false,
                  "length": 63.7}],
  "gestures": [{"id": 76, "type": "swipe", "state": "update", "handIds": [11],
                "pointableIds": [110], "direction": [-0.95, 0.15, 0.26], "duration": 8816,
                "position": [23.2, 284.5, 11.9], "startPosition": [122.1, 271.4, -14.2],
                "speed": 285.7},
               {"id": 90, "type": "circle", "state": "start", "handIds": [11],
                "pointableIds": [111], "normal": [0, 0, -1], "progress": 1.5,
                "center": [1, 2, 3], "radius": 20.5, "duration": 1000},
               {"id": 91, "type": "keyTap", "state": "stop", "handIds": [11],
                "pointableIds": [110], "position": [1, 2, 3], "progress": 1},
               {"id": 92, "type": "somethingNew", "state": "start", "handIds": [11]}]
})";

// A new parser and frame on each call keep one case from affecting the next. The error text is
// copied from lastError after the parse whether or not it succeeded, and only when a string is
// supplied.
bool parses(const std::string& json, std::string* error = nullptr)
{
    FrameParser parser;
    FrameData frame;
    const bool ok = parser.parse(json, frame);
    if (error != nullptr)
        *error = parser.lastError();
    return ok;
}
} // namespace

TEST(FrameParserTest, ReadsAWholeServiceFrame)
{
    FrameParser parser;
    // The records are shared so that Frame wraps the same data the test reads directly. Gesture
    // fields such as direction, speed, progress and radius are checked on the records instead of
    // through Frame.
    auto records = std::make_shared<FrameData>();
    ASSERT_TRUE(parser.parse(sampleFrame, *records)) << parser.lastError();
    const Frame frame(records);

    EXPECT_EQ(frame.id(), 148271);
    // 12630188863 does not fit in 32 bits, so this checks that the timestamp is kept as a 64-bit
    // value.
    EXPECT_EQ(frame.timestamp(), 12630188863LL);
    EXPECT_FLOAT_EQ(frame.currentFramesPerSecond(), 115.5f);

    ASSERT_EQ(frame.hands().count(), 2);
    const Hand hand = frame.hand(11);
    EXPECT_TRUE(hand.isRight());
    EXPECT_TRUE(frame.hand(12).isLeft());
    EXPECT_EQ(hand.palmPosition(), Vector(63.7f, 190.5f, 36.3f));
    EXPECT_EQ(hand.stabilizedPalmPosition(), Vector(59.8f, 190.9f, 36.7f));
    EXPECT_EQ(hand.palmNormal(), Vector(0.04f, -0.09f, -0.99f));
    EXPECT_EQ(hand.direction(), Vector(0.03f, 0.99f, -0.09f));
    EXPECT_FLOAT_EQ(hand.pinchStrength(), 0.25f);
    EXPECT_FLOAT_EQ(hand.sphereRadius(), 99.5f);

    const Pointable tip = frame.pointable(110);
    EXPECT_EQ(tip.hand().id(), 11);
    EXPECT_EQ(tip.tipPosition(), Vector(-29.5f, 201.3f, 32.3f));
    EXPECT_EQ(tip.stabilizedTipPosition(), Vector(-32.6f, 198.6f, 32.4f));
    EXPECT_EQ(tip.tipVelocity(), Vector(219, 175, -8));
    EXPECT_FLOAT_EQ(tip.length(), 51.6f);
    EXPECT_FLOAT_EQ(tip.timeVisible(), 0.5f);
    EXPECT_TRUE(tip.isExtended());
    EXPECT_FALSE(frame.pointable(111).isExtended());
    // Both pointables 110 and 111 name hand 11, yet only one of them is expected among the hand's
    // fingers.
    EXPECT_EQ(hand.fingers().count(), 1);

    // The unknown gesture kind is left out; the others keep their fields.
    ASSERT_EQ(frame.gestures().count(), 3);
    const Gesture swipe = frame.gesture(76);
    EXPECT_EQ(swipe.type(), Gesture::TYPE_SWIPE);
    EXPECT_EQ(swipe.state(), Gesture::STATE_UPDATE);
    EXPECT_EQ(swipe.duration(), 8816);
    EXPECT_EQ(swipe.hands()[0].id(), 11);
    // Gestures stay in input order once the unknown kind is removed, so index 0 is swipe 76 and
    // index 1 is circle 90.
    EXPECT_EQ(records->gestures[0].direction, Vector(-0.95f, 0.15f, 0.26f));
    EXPECT_FLOAT_EQ(records->gestures[0].speed, 285.7f);
    EXPECT_EQ(frame.gesture(90).type(), Gesture::TYPE_CIRCLE);
    EXPECT_FLOAT_EQ(records->gestures[1].progress, 1.5f);
    EXPECT_FLOAT_EQ(records->gestures[1].radius, 20.5f);
    EXPECT_EQ(frame.gesture(91).type(), Gesture::TYPE_KEY_TAP);
    EXPECT_EQ(frame.gesture(91).state(), Gesture::STATE_STOP);
}

TEST(FrameParserTest, NotesWhatTheFrameLacks)
{
    FrameParser parser;
    FrameData frame;
    ASSERT_TRUE(parser.parse(R"({"id": 1, "timestamp": 2, "hands": [{"id": 3,
        "palmPosition": [1, 2, 3]}], "pointables": [{"id": 4, "handId": 3,
        "tipPosition": [0, 0, 0], "length": 50}]})",
                             frame));
    // These fields are absent from the JSON, so their flags must be false. A zero value alone
    // would not show that a field was missing.
    EXPECT_FALSE(frame.hasGestures);
    EXPECT_FALSE(frame.hands[0].hasStabilizedPosition);
    EXPECT_FALSE(frame.pointables[0].hasStabilizedPosition);
    EXPECT_FALSE(frame.pointables[0].hasExtended);

    // Parsing the full sample into the same FrameData must set the flags again, showing that they
    // are decided afresh on each parse.
    ASSERT_TRUE(parser.parse(sampleFrame, frame));
    EXPECT_TRUE(frame.hasGestures);
    EXPECT_TRUE(frame.hands[0].hasStabilizedPosition);
}

TEST(FrameParserTest, RefusesMalformedFramesWithAMessage)
{
    struct Case
    {
        const char* json;
        const char* why;
    };
    // The cases run from broken syntax and a non-object root, through missing or non-integer id
    // and timestamp, to wrong container shapes and vectors that do not have exactly three numbers.
    // Last come wrongly typed strings and bools, and a hand id of 99999999999, which is beyond the
    // 32-bit range.
    const Case cases[] = {
        {"", "empty"},
        {"{\"id\": 1, \"timestamp\": ", "cut off"},
        {"[1, 2]", "not an object"},
        {R"({"timestamp": 2})", "no id"},
        {R"({"id": 1})", "no timestamp"},
        {R"({"id": "one", "timestamp": 2})", "id not a number"},
        {R"({"id": 1.5, "timestamp": 2})", "id not whole"},
        {R"({"id": 1, "timestamp": 2, "hands": {}})", "hands not an array"},
        {R"({"id": 1, "timestamp": 2, "hands": [5]})", "hand not an object"},
        {R"({"id": 1, "timestamp": 2, "hands": [{"palmPosition": [1, 2, 3]}]})", "hand without id"},
        {R"({"id": 1, "timestamp": 2, "hands": [{"id": 1, "palmPosition": [1, 2]}]})",
         "vector of two"},
        {R"({"id": 1, "timestamp": 2, "hands": [{"id": 1, "palmPosition": [1, 2, 3, 4]}]})",
         "vector of four"},
        {R"({"id": 1, "timestamp": 2, "hands": [{"id": 1, "palmPosition": [1, "x", 3]}]})",
         "vector with text"},
        {R"({"id": 1, "timestamp": 2, "hands": [{"id": 1, "type": 5}]})", "type not text"},
        {R"({"id": 1, "timestamp": 2, "pointables": [{"id": 1, "handId": 99999999999}]})",
         "hand id out of range"},
        {R"({"id": 1, "timestamp": 2, "pointables": [{"id": 1, "extended": 1}]})",
         "extended not a bool"},
        {R"({"id": 1, "timestamp": 2, "gestures": [{"id": 1, "handIds": 3}]})",
         "hand ids not a list"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        // Streaming c.why names the failing case in the test output, since the loop gives no other
        // label.
        EXPECT_FALSE(parses(c.json, &error)) << c.why;
        // A refusal with an empty message would still fail here, so every malformed frame must be
        // reported with a non-empty message.
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

TEST(FrameParserTest, CutsOffListsLongerThanAFrameHolds)
{
    std::string json = R"({"id": 1, "timestamp": 2, "pointables": [)";
    // This builds 60 pointables with ids 0 to 59. Parsing must still succeed and keep only the
    // first maxPointables in order, so the last one kept has id maxPointables - 1. For example, if
    // maxPointables were 40, ids 0 to 39 would be kept and the last id would be 39.
    for (int i = 0; i < 60; ++i)
        json += (i > 0 ? "," : "") + std::string(R"({"id": )") + std::to_string(i) +
                R"(, "handId": 1, "tipPosition": [0, 0, 0]})";
    json += "]}";
    FrameParser parser;
    FrameData frame;
    ASSERT_TRUE(parser.parse(json, frame)) << parser.lastError();
    EXPECT_EQ(frame.pointables.size(), FrameData::maxPointables);
    EXPECT_EQ(frame.pointables[FrameData::maxPointables - 1].id,
              static_cast<int>(FrameData::maxPointables) - 1);
}

TEST(FrameParserTest, ReusedParserStartsEachFrameAfresh)
{
    FrameParser parser;
    FrameData frame;
    ASSERT_TRUE(parser.parse(sampleFrame, frame));
    // Only id and timestamp are given, so all three lists must come back empty rather than holding
    // the sample's entries.
    ASSERT_TRUE(parser.parse(R"({"id": 9, "timestamp": 10})", frame));
    EXPECT_EQ(frame.id, 9);
    EXPECT_TRUE(frame.hands.empty());
    EXPECT_TRUE(frame.pointables.empty());
    EXPECT_TRUE(frame.gestures.empty());

    // A failed parse leaves an empty frame behind, never the previous one.
    ASSERT_TRUE(parser.parse(sampleFrame, frame));
    // The input "{" is cut off, so the parse fails. The frame must already have been emptied, with
    // no hands left over from the successful parse before it.
    EXPECT_FALSE(parser.parse("{", frame));
    EXPECT_TRUE(frame.hands.empty());
}
