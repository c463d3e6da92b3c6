// What the tracking layer does with frames, service messages and recordings that
// no tracking service writes: anything on the machine can talk on the service's
// port, and recordings are files users swap.

#include "HandTrackerRig.h"

#include "tracking/leap/Elapsed.h"
#include "tracking/leap/FrameParser.h"
#include "tracking/leap/FrameTime.h"
#include "tracking/leap/LiveSession.h"
#include "tracking/leap/Recording.h"
#include "tracking/leap/TimeVisibleTracker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using namespace Leap;

namespace
{
// The extreme 64-bit values test the time arithmetic at both ends of the clock.
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

/** A frame with one hand (id 7) holding one finger (id 70), with extra fields in each. */
std::string frameText(const std::string& handFields, const std::string& pointableFields = "",
                      const std::string& frameFields = "")
{
    // Extra fields are appended after keys already written, so palmPosition, direction or id can
    // appear twice. The cases expect the later value to count: a second palm at [0, 1000.5, 0]
    // makes the hand invalid.
    return R"({"id": 5, "timestamp": 1000)" + frameFields +
           R"(, "hands": [{"id": 7, "palmPosition": [0, 200, 0])" + handFields +
           R"(}], "pointables": [{"id": 70, "handId": 7, "tipPosition": [0, 200, -70])" +
           pointableFields + "}]}";
}

/** Frame texts, one a line, into one packed or whole recording. */
std::string recordingText(const std::vector<std::string>& frames, bool packed)
{
    // The packed format opens with a row naming the fields, so every frame, the first included,
    // follows a comma. The whole format puts separators only between frames.
    std::string text =
        packed
            ? R"({"metadata": {"formatVersion": 2}, "frames": [["id", "timestamp", {"hands": [["id", "palmPosition"]]}])"
            : R"({"metadata": {"formatVersion": 1}, "frames": [)";
    for (std::size_t i = 0; i < frames.size(); ++i)
        text += (packed || i > 0 ? ", " : "") + frames[i];
    return text + "]}";
}

/** What a live session tells its sink. */
class SinkLog : public FrameSink
{
public:
    void sourceConnected() override { ++connects; }
    void sourceDisconnected() override { ++disconnects; }
    // Frames are kept by shared pointer so that the release frame a session sends on disconnect
    // can be inspected afterwards.
    void frameArrived(std::shared_ptr<FrameData> frame) override
    {
        frames.push_back(std::move(frame));
    }

    int connects = 0, disconnects = 0;
    std::vector<std::shared_ptr<FrameData>> frames;
};

std::string deviceEvent(bool attached, const std::string& idJson)
{
    // The id is pasted in as raw JSON, so a case can make it an object, an array, a number or a
    // string.
    return std::string(R"({"event": {"type": "deviceEvent", "state": {"attached": )") +
           (attached ? "true" : "false") + R"(, "streaming": true, "id": )" + idJson + "}}}";
}
} // namespace

TEST(HostileFrames, TimesAndIdsNoServiceProducesRefuseTheFrame)
{
    struct Case
    {
        const char* json;
        const char* what;
    };
    // 9007199254740993 is 2^53 + 1, one past the largest timestamp accepted further down.
    const Case cases[] = {
        {R"({"id": 5, "timestamp": -9223372036854775808})", "timestamp at the bottom of 64 bits"},
        {R"({"id": 5, "timestamp": 9223372036854775807})", "timestamp at the top of 64 bits"},
        {R"({"id": 5, "timestamp": -1})", "timestamp before the clock started"},
        {R"({"id": 5, "timestamp": 9007199254740993})", "timestamp past 2^53"},
        {R"({"id": 5, "timestamp": 1e18})", "timestamp written as a large double"},
        {R"({"id": -1, "timestamp": 5})", "negative frame id"},
        {R"({"id": 9223372036854775807, "timestamp": 5})", "frame id at the top of 64 bits"},
        {R"({"id": 5, "timestamp": 5, "gestures": [{"id": 1, "type": "swipe", "state": "start",
             "duration": -9223372036854775808}]})",
         "gesture duration at the bottom of 64 bits"},
    };
    FrameParser parser;
    FrameData frame;
    for (const auto& c : cases)
    {
        EXPECT_FALSE(parser.parse(c.json, frame)) << c.what;
        // Each refusal must say "out of range" in lastError, not fail for some other reason.
        EXPECT_NE(parser.lastError().find("out of range"), std::string::npos)
            << c.what << ": " << parser.lastError();
    }
    // The whole range a service counts in is accepted.
    ASSERT_TRUE(parser.parse(R"({"id": 0, "timestamp": 0})", frame)) << parser.lastError();
    // 2^53 for both id and timestamp is the top that is accepted, and it equals
    // FrameTime::maxValue.
    ASSERT_TRUE(parser.parse(R"({"id": 9007199254740992, "timestamp": 9007199254740992})", frame))
        << parser.lastError();
    EXPECT_EQ(frame.timestamp, FrameTime::maxValue);
}

TEST(HostileFrames, ImpossibleNumbersMakeTheHandOrPointableInvalid)
{
    struct Case
    {
        std::string json;
        bool handValid, pointableValid;
        const char* what;
    };
    // 1e39 is above the largest float, about 3.4e38, so it becomes infinite once stored. [600,
    // 600, 600] keeps each coordinate under 1000 but has length about 1039, so distance is judged
    // on the vector and the limit of 1000 is inclusive.
    const Case cases[] = {
        {frameText(""), true, true, "a plain frame"},
        {frameText(R"(, "palmPosition": [0, 1000, 0], "direction": [0, 0, -1])",
                   R"(, "tipPosition": [-1000, 0, 0])"),
         true, true, "at exactly a metre"},
        {frameText(R"(, "palmPosition": [1e39, 0, 0])"), false, true, "palm at a float's infinity"},
        {frameText(R"(, "palmPosition": [0, -1e39, 0])"), false, true, "palm at minus infinity"},
        {frameText(R"(, "palmPosition": [0, 1000.5, 0])"), false, true, "palm past a metre"},
        {frameText(R"(, "palmPosition": [600, 600, 600])"), false, true, "palm a metre away"},
        {frameText(R"(, "stabilizedPalmPosition": [0, 0, 1e39])"), false, true,
         "stabilised palm infinite"},
        {frameText(R"(, "direction": [1e30, 0, 0])"), false, true, "hand direction huge"},
        {frameText(R"(, "palmNormal": [0, 3, 0])"), false, true, "palm normal not a unit"},
        {frameText(R"(, "palmVelocity": [1e39, 0, 0])"), false, true, "palm velocity infinite"},
        {frameText(R"(, "sphereRadius": 1e39)"), false, true, "sphere radius infinite"},
        {frameText(R"(, "timeVisible": -1e39)"), false, true, "time visible infinite"},
        {frameText(R"(, "id": -1)"), false, true, "hand id -1, which means none"},
        {frameText("", R"(, "tipPosition": [0, 2000, 0])"), true, false, "tip two metres away"},
        {frameText("", R"(, "stabilizedTipPosition": [1e39, 0, 0])"), true, false,
         "stabilised tip infinite"},
        {frameText("", R"(, "direction": [0, 0, 1e39])"), true, false, "finger direction infinite"},
        {frameText("", R"(, "length": 1e39)"), true, false, "finger length infinite"},
        {frameText("", R"(, "width": -1e39)"), true, false, "finger width infinite"},
        {frameText("", R"(, "tipVelocity": [0, 1e39, 0])"), true, false, "tip velocity infinite"},
    };
    FrameParser parser;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto records = std::make_shared<FrameData>();
        // A bad hand or pointable drops only that record, so the parse itself must still succeed.
        if (!parser.parse(c.json, *records))
        {
            ADD_FAILURE() << parser.lastError();
            continue;
        }
        const Frame frame(records);
        // Both the list count and the lookup by id must agree on whether the record was kept.
        EXPECT_EQ(frame.hands().count(), c.handValid ? 1 : 0);
        EXPECT_EQ(frame.hand(7).isValid(), c.handValid);
        EXPECT_EQ(frame.pointables().count(), c.pointableValid ? 1 : 0);
        EXPECT_EQ(frame.pointable(70).isValid(), c.pointableValid);
    }

    // A frame rate no service reports counts as unknown.
    FrameData frame;
    // A frame rate of 1e39 is stored as 0, with the rest of the frame still read.
    ASSERT_TRUE(parser.parse(frameText("", "", R"(, "currentFrameRate": 1e39)"), frame));
    EXPECT_EQ(frame.currentFramesPerSecond, 0.0f);
}

TEST(HostileFrames, JunkAheadOfValidRecordsDoesNotCrowdThemOut)
{
    struct Case
    {
        std::string junkGesture;
        const char* what;
    };
    const Case cases[] = {
        {R"({"id": 1, "type": "junk", "state": "start"})", "unknown type"},
        {R"({"id": 1, "type": "swipe", "state": "paused"})", "unknown state"},
        {R"({"id": 1, "type": "circle", "state": "update", "normal": [1e39, 0, 0]})",
         "infinite normal"},
        {R"({"id": -1, "type": "keyTap", "state": "stop"})", "gesture id -1"},
    };
    FrameParser parser;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string gestures;
        // This writes maxGestures + 8 junk entries before the valid one. Counting exactly one
        // gesture shows the junk took none of the limited slots.
        for (std::size_t i = 0; i < FrameData::maxGestures + 8; ++i)
            gestures += c.junkGesture + ", ";
        gestures += R"({"id": 99, "type": "swipe", "state": "start", "handIds": [7]})";
        auto records = std::make_shared<FrameData>();
        EXPECT_TRUE(
            parser.parse(frameText("", "", R"(, "gestures": [)" + gestures + "]"), *records))
            << parser.lastError();
        const Frame frame(records);
        EXPECT_EQ(frame.gestures().count(), 1);
        EXPECT_EQ(frame.gesture(99).state(), Gesture::STATE_START);
    }

    // The same for pointables: a frame's worth of impossible ones, then a real one.
    std::string pointables;
    // A full frame's quota of pointables with infinite tips comes before id 500. A stored size of
    // 1 shows that none of the invalid ones were kept.
    for (std::size_t i = 0; i < FrameData::maxPointables; ++i)
        pointables += R"({"id": )" + std::to_string(i) + R"(, "tipPosition": [1e39, 0, 0]}, )";
    pointables += R"({"id": 500, "tipPosition": [0, 200, 0]})";
    auto records = std::make_shared<FrameData>();
    ASSERT_TRUE(
        parser.parse(R"({"id": 1, "timestamp": 2, "pointables": [)" + pointables + "]}", *records));
    EXPECT_EQ(records->pointables.size(), 1u);
    EXPECT_TRUE(Frame(records).pointable(500).isValid());
}

TEST(HostileLiveMessages, DevicesAreKeptOnlyByShortIdsAndForgottenWhenTheyDetach)
{
    struct Case
    {
        std::vector<std::string> messages;
        std::size_t devicesKept;
        std::int64_t refused;
        const char* what;
    };
    std::vector<std::string> manyDevices;
    // These are 2000 distinct attach events, each with its own text id.
    for (int i = 0; i < 2000; ++i)
        manyDevices.push_back(deviceEvent(true, "\"device " + std::to_string(i) + "\""));
    // The id is an object of 100 KiB, refused as an id however it is stored.
    const std::string bigId = R"({"serial": ")" + std::string(100 * 1024, 'x') + "\"}";
    // Ids of 64 characters are kept and 65 refused. The number 1 and the string "1" count as two
    // devices, and 2^64 - 1 is accepted. With 2000 devices, maxDevices are kept and every one
    // beyond is counted as refused.
    const Case cases[] = {
        {{deviceEvent(true, "\"A\""), deviceEvent(false, "\"A\"")}, 0, 0, "attach and detach"},
        {{deviceEvent(true, bigId)}, 0, 1, "id an object of 100 KB"},
        {{deviceEvent(true, "[1, 2]")}, 0, 1, "id an array"},
        {{deviceEvent(true, "1.5")}, 0, 1, "id a fraction"},
        {{deviceEvent(true, "\"" + std::string(65, 'y') + "\"")}, 0, 1, "id of 65 characters"},
        {{deviceEvent(true, "\"" + std::string(64, 'y') + "\"")}, 1, 0, "id of 64 characters"},
        {{deviceEvent(true, "1"), deviceEvent(true, "\"1\"")}, 2, 0, "number and text apart"},
        {{deviceEvent(true, "18446744073709551615")}, 1, 0, "the largest unsigned id"},
        {manyDevices, LiveMessageReader::maxDevices,
         2000 - static_cast<std::int64_t>(LiveMessageReader::maxDevices), "2000 devices"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SinkLog sink;
        LiveSession session;
        session.setSink(&sink);
        for (const auto& message : c.messages)
            session.handleMessage(message);
        EXPECT_EQ(session.getReader().getDeviceCount(), c.devicesKept);
        EXPECT_EQ(session.getDroppedMessageCount(), c.refused);
        // Every event says streaming is true, so streaming holds exactly when some device was
        // kept.
        EXPECT_EQ(session.getReader().isAnyDeviceStreaming(), c.devicesKept > 0);
    }
}

TEST(HostileLiveMessages, FramesOutOfRangeAreDroppedAndTheReleaseFrameStaysInRange)
{
    SinkLog sink;
    LiveSession session;
    session.setSink(&sink);
    // Both frames are out of range, so neither reaches the sink, and no connect is reported.
    session.handleMessage(R"({"id": 1, "timestamp": 9223372036854775807, "hands": []})");
    session.handleMessage(R"({"id": 9223372036854775807, "timestamp": 10, "hands": []})");
    EXPECT_EQ(session.getDroppedMessageCount(), 2);
    EXPECT_TRUE(sink.frames.empty());
    EXPECT_EQ(sink.connects, 0);

    // The latest frame a service can send, then the connection drops.
    session.handleMessage(R"({"id": 9007199254740992, "timestamp": 9007199254740992,
                              "hands": [{"id": 7, "palmPosition": [0, 200, 0]}]})");
    ASSERT_EQ(sink.frames.size(), 1u);
    // Disconnecting sends one release frame with no hands. After the highest frame, its id and
    // timestamp lie past FrameTime::maxValue, which the parser itself would refuse.
    session.setConnected(false);
    ASSERT_EQ(sink.frames.size(), 2u);
    const auto& release = *sink.frames.back();
    EXPECT_TRUE(release.hands.empty());
    EXPECT_EQ(release.id, FrameTime::maxValue + 1);
    EXPECT_EQ(release.timestamp, FrameTime::maxValue + LiveSession::releaseFrameGap);
    EXPECT_EQ(sink.disconnects, 1);
}

TEST(HostileRecordings, RecordingsAreReadWithTheFrameParsersRules)
{
    struct Case
    {
        std::string json;
        bool read;
        int handsInFirstFrame;
        const char* what;
    };
    // In the packed case, hand 7 at infinity is dropped and hand 8 is kept. A whole-format hand
    // five metres away leaves a frame with no hands. Out-of-range times instead refuse the whole
    // recording.
    const Case cases[] = {
        {recordingText({R"({"id": 1, "timestamp": -9223372036854775808})",
                        R"({"id": 2, "timestamp": 9223372036854775807})"},
                       false),
         false, 0, "whole frames at both ends of 64 bits"},
        {recordingText({"[1, -9223372036854775808, []]", "[2, 9223372036854775807, []]"}, true),
         false, 0, "packed frames at both ends of 64 bits"},
        {recordingText({"[1, 100, [[7, [1e39, 0, 0]], [8, [0, 200, 0]]]]"}, true), true, 1,
         "packed hand at infinity"},
        {recordingText({frameText(R"(, "palmPosition": [0, 5000, 0])")}, false), true, 0,
         "whole hand five metres away"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto recording = Recording::fromJson(c.json, error);
        EXPECT_EQ(recording != nullptr, c.read) << error;
        if (recording == nullptr)
        {
            // A refused recording must give the range as its reason.
            EXPECT_NE(error.find("out of range"), std::string::npos) << error;
        }
        else if (c.read)
        {
            EXPECT_EQ(recording->frameRecords(0).hands.size(),
                      static_cast<std::size_t>(c.handsInFirstFrame));
        }
    }
}

TEST(HostileRecordings, AFrameCostsWhatItHolds)
{
    // Six bytes a frame, as small as a packed frame gets.
    std::vector<std::string> frames(10000, "[1,2]");
    std::string error;
    const auto recording = Recording::fromJson(recordingText(frames, true), error);
    ASSERT_NE(recording, nullptr) << error;
    ASSERT_EQ(recording->frameCount(), 10000);
    EXPECT_LE(recording->storedBytes(), 10000u * 48u);
    EXPECT_EQ(recording->frameRecords(9999).timestamp, 2);

    // Real frames cost less than their text.
    const auto wave = Recording::load(KORVANA_RECORDINGS_DIR "/wave.json", error);
    // The recording comes from the directory the build passes in, and its stored size must be
    // under half the file's size.
    ASSERT_NE(wave, nullptr) << error;
    EXPECT_LT(wave->storedBytes(),
              std::filesystem::file_size(KORVANA_RECORDINGS_DIR "/wave.json") / 2);
    FrameData frame;
    // Frame 83 is copied out with its hand, five pointables and four gestures intact.
    wave->copyFrame(83, frame);
    EXPECT_EQ(frame.hands.size(), 1u);
    EXPECT_EQ(frame.pointables.size(), 5u);
    EXPECT_EQ(frame.gestures.size(), 4u);
}

TEST(HostileRecordings, LimitsOnSizeAndFrameCountAreRefusedWithTheFilesName)
{
    std::string error;

    // More frames than a recording may have.
    std::string many = R"({"metadata": {"formatVersion": 2}, "frames": [["id", "timestamp"])";
    // Each ",[1,2]" is six characters, and the loop runs maxFrames + 1 times, one frame over the
    // limit.
    many.reserve(Recording::maxFrames * 6 + 100);
    for (std::size_t i = 0; i <= Recording::maxFrames; ++i)
        many += ",[1,2]";
    many += "]}";
    EXPECT_EQ(Recording::fromJson(many, error), nullptr);
    EXPECT_NE(error.find("more than 1000000 frames"), std::string::npos) << error;

    // More hands than a recording may keep: eight to a frame, a few bytes each.
    std::string crowded =
        R"({"metadata": {"formatVersion": 2}, "frames": [["id", "timestamp", {"hands": [["id"]]}])";
    const std::string eightHands = ",[1,2,[[0],[1],[2],[3],[4],[5],[6],[7]]]";
    // The text stops at 6 MiB, yet eight hands in each tiny frame push the size once read past the
    // 64 MB limit.
    while (crowded.size() < 6u << 20)
        crowded += eightHands;
    crowded += "]}";
    EXPECT_EQ(Recording::fromJson(crowded, error), nullptr);
    EXPECT_NE(error.find("64 MB once read"), std::string::npos) << error;

    // More values than a recording may index: eight million numbers in one frame.
    std::string dense = R"({"frames": [[)";
    dense.reserve(Recording::maxValues * 2 + 100);
    // The loop writes maxValues + 1 zeros and a last zero closes the frame, giving maxValues + 2
    // values, each "0," two characters long.
    for (std::size_t i = 0; i <= Recording::maxValues; ++i)
        dense += "0,";
    dense += "0]]}";
    EXPECT_EQ(Recording::fromJson(dense, error), nullptr);
    EXPECT_NE(error.find("more than 8000000 values"), std::string::npos) << error;

    // One frame larger than any the service sends.
    const std::string huge =
        R"({"frames": [{"id": 1, "timestamp": 2, "x": ")" + std::string(1u << 20, 'a') + "\"}]}";
    EXPECT_EQ(Recording::fromJson(huge, error), nullptr);
    EXPECT_NE(error.find("frame 0: larger than 1 MB"), std::string::npos) << error;

    // A file larger than a recording may be, refused before it is read.
    const auto path =
        (std::filesystem::temp_directory_path() / "korvana-hostile-large-recording.json").string();
    {
        std::ofstream file(path, std::ios::binary);
        // Seeking to maxFileBytes and writing one byte leaves a file of maxFileBytes + 1 bytes
        // without writing what comes before it. The braces close the file before it is loaded.
        file.seekp(static_cast<std::streamoff>(Recording::maxFileBytes));
        file.put('}');
    }
    EXPECT_EQ(Recording::load(path, error), nullptr);
    // The file is removed right after loading, whatever the checks below find.
    std::filesystem::remove(path);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("larger than 64 MB"), std::string::npos) << error;
}

TEST(HostileRecordings, TheFilesStructureIsReadWhereverItsPartsLie)
{
    struct Case
    {
        const char* json;
        bool read;
        bool packed;
        const char* what;
    };
    const Case cases[] = {
        {R"({"frames": [["timestamp", "id"], [100, 1]], "metadata": {"formatVersion": 2}})", true,
         true, "metadata after the frames"},
        {R"({"frames": [{"id": 1, "timestamp": 2}], "frames": 5})", true, false,
         "the first frames key counts"},
        {R"({"frames": [{"id": 1, "timestamp": 2}]} x)", false, false, "trailing text"},
        {R"({"frames": [{"id": 1, "timestamp": 2}, 7]})", false, false, "a frame that is a number"},
        {R"({"metadata": 3, "frames": []})", true, false, "metadata not an object"},
        {R"({"frames": [{"id": 1, "timestamp": 2})", false, false, "cut off"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto recording = Recording::fromJson(c.json, error);
        EXPECT_EQ(recording != nullptr, c.read) << error;
        // The format is checked only for recordings that were read; a refusal must carry some
        // error text.
        if (recording != nullptr)
            EXPECT_EQ(recording->isPacked(), c.packed);
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(HostileTimes, TimesFarApartAreMeasuredWithoutOverflow)
{
    // Frames built in code are not checked by the parser: the arithmetic itself
    // must hold at the ends of 64 bits.
    EXPECT_EQ(elapsed(int64Min, int64Max), int64Max);
    // Going from the maximum back to the minimum gives 0 rather than a negative value. add holds
    // at each end rather than wrapping around.
    EXPECT_EQ(elapsed(int64Max, int64Min), 0);
    EXPECT_EQ(FrameTime::add(int64Max, 1), int64Max);
    EXPECT_EQ(FrameTime::add(int64Min, -1), int64Min);

    TimeVisibleTracker tracker;
    // The builder sets the times directly, skipping the parser's range check. Measured across the
    // whole clock, visible time still comes out above 1e12 rather than wrapping.
    FrameBuilder b(int64Min);
    b.hand(1, {0, 200, 0}).finger(10, {0, 200, -70}).computeTimeVisible();
    auto first = b.buildRecords();
    tracker.process(*first);
    b.at(int64Max);
    auto second = b.buildRecords();
    tracker.process(*second);
    EXPECT_GT(second->hands[0].timeVisible, 1.0e12f);
    EXPECT_GT(second->pointables[0].timeVisible, 1.0e12f);

    // A hand claimed at one end of the clock and missing at the other is lost.
    korvana::test::HandTrackerRig rig;
    // Hand 7 is held at the earliest time and released when it is missing at the latest, so the
    // span between them is measured without overflow.
    rig.builder.at(int64Min).hand(7, {50.0f, 200.0f, 0.0f}).fingers(2);
    rig.step();
    ASSERT_TRUE(rig.right.holdsHand());
    rig.builder.at(int64Max).removeHand(7);
    rig.step();
    EXPECT_FALSE(rig.right.holdsHand());
}
