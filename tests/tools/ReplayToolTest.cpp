/*
 * Drives korvana-replay in-process through ReplayTool::run, with argument lists and string streams
 * in place of a command line, and checks exit codes, error text and the JSON or table output. A
 * fixture writes, into a temporary folder removed after each test, a profile binding the closed
 * right hand to a key press, plus an unreadable profile and an unreadable recording. Live-mode
 * tests feed the tool from a LoopbackTrackingServer. The --serve tests run the tool on its own
 * thread through Serving and talk to it with a Beast WebSocket Client, which reads one message at
 * a time with a 5 s timeout.
 */
#include "ReplayTool.h"
#include "GestureCheck.h"
#include "LoopbackTrackingServer.h"
#include "ReplayGestureWatcher.h"

#include "document/DocumentConfig.h"
#include "document/DocumentWriter.h"
#include "document/GestureConfig.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace korvana
{
namespace
{

// Recordings come from the folder the build passes in.
const std::string recordingsDir = KORVANA_RECORDINGS_DIR;
constexpr GestureCode rightHandClosed = 66594; // right hand, closed, trigger mode
// The key code the profile binds; the printed input lines show it as "code":38.
constexpr int keyA = 38;

// The captured outcome of one run; exitCode stays -1 until ReplayTool::run returns.
struct Run
{
    int exitCode = -1;
    std::string out, err;

    // Splits the captured standard output on newlines; getline keeps a final line without a
    // newline and adds no empty element after a trailing one.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }

    // Keeps only the lines containing part as a substring, in their original order.
    std::vector<std::string> linesWith(const std::string& part) const
    {
        std::vector<std::string> result;
        for (const auto& line : lines())
            if (line.find(part) != std::string::npos)
                result.push_back(line);
        return result;
    }
};

// Runs synchronously with no stop flag, so only runs that end on their own belong here:
// recordings, errors, and --live with --duration.
Run replay(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    Run run;
    run.exitCode = ReplayTool::run(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

/** A temporary folder holding a profile that types "a" while the right hand is closed. */
class ReplayToolTest : public ::testing::Test
{
protected:
    // An ASSERT failing here ends the test before its body runs. Garbage holds unterminated markup
    // and badRecording holds truncated JSON; both feed the refusal cases.
    void SetUp() override
    {
        ASSERT_TRUE(folder.createDirectory());
        std::map<GestureCode, GestureConfig> bindings;
        // A key press with no modifiers, giving the character 'A' and the key code keyA.
        bindings[rightHandClosed] = GestureConfig(rightHandClosed, ActionKind::keyPress,
                                                  juce::ModifierKeys(), 'A', keyA, {}, {});
        profile = folder.getChildFile("closed.kvn");
        ASSERT_TRUE(DocumentWriter::write(DocumentConfig(), bindings, profile).wasOk());
        garbage = folder.getChildFile("garbage.kvn");
        ASSERT_TRUE(garbage.replaceWithText("<korvana><not closed"));
        badRecording = folder.getChildFile("bad.json");
        ASSERT_TRUE(badRecording.replaceWithText("{\"frames\": [1, 2"));
    }

    // Deletes the folder with the profile and both bad files, so no test sees another's files.
    void TearDown() override { folder.deleteRecursively(); }

    // A path under the temporary folder that SetUp turns into a directory.
    juce::File folder = juce::File::createTempFile("replay-test");
    juce::File profile, garbage, badRecording;
};

} // namespace

// Exit code 2 marks bad usage, 1 a file or recording that cannot be used, and 0 the help. The
// help's empty errorPart always matches, because find of an empty string returns 0.
TEST_F(ReplayToolTest, RefusesBadOptionsAndFilesWithAClearErrorAndExitCode)
{
    const std::string grab = recordingsDir + "/grab.json";
    struct Case
    {
        std::vector<std::string> args;
        int exitCode;
        std::string errorPart;
    };
    const std::vector<Case> cases{
        {{}, 2, "no recording given"},
        {{"--bogus", grab}, 2, "unknown option --bogus"},
        {{grab, grab}, 2, "more than one recording"},
        {{grab, "--dialect", "modern"}, 2, "--dialect is classic or bridge"},
        {{grab, "--dialect", "bridge"}, 2, "--dialect applies to --serve and --score only"},
        {{grab, "--score", "--dialect", "classic"}, 2, "give --dialect bridge"},
        {{grab, "--serve", "--dialect", "bridge", "--ignore-recorded-gestures"}, 2, "no need"},
        {{recordingsDir + "/pinch-57fps.json", "--score", "--dialect", "bridge"},
         1,
         "in the packed layout"},
        {{grab, "--live"}, 2, "either a recording or --live"},
        {{grab, "--print"}, 2, "--print needs a value"},
        {{grab, "--print", "frames"}, 2, "--print takes"},
        {{grab, "--print", ""}, 2, "--print takes"},
        {{grab, "--speed", "fast"}, 2, "--speed is realtime or max"},
        {{grab, "--hand-rule", "0"}, 2, "rule from 1 to 7"},
        {{grab, "--hand-rule", "8"}, 2, "rule from 1 to 7"},
        {{grab, "--hand-rule", "2x"}, 2, "rule from 1 to 7"},
        {{grab, "--min-interval", "-1"}, 2, "--min-interval"},
        {{grab, "--min-interval", "nan"}, 2, "--min-interval"},
        {{grab, "--stabilize-trigger", "yes"}, 2, "on or off"},
        {{grab, "--openness-robustness", "0"}, 2, "from 1 to 100"},
        {{grab, "--duration", "2"}, 2, "--live only"},
        {{"--live", "--ignore-recorded-gestures"}, 2, "recordings only"},
        {{"--live", "http://127.0.0.1:6437/"}, 2, "bad address"},
        {{grab, "--gesture-settings"}, 2, "--gesture-settings needs a value"},
        {{grab, "--gesture-settings", "defaults"}, 2, "service or application"},
        {{"--live", "--score"}, 2, "--score applies to recordings only"},
        {{grab, "--print", "score"}, 2, "--print score needs --score"},
        {{recordingsDir + "/pinch-57fps.json", "--score"},
         1,
         "no gestures of the tracking service"},
        {{recordingsDir + "/no-such-file.json"}, 1, "cannot read the recording"},
        {{badRecording.getFullPathName().toStdString()}, 1, "cannot read the recording"},
        {{grab, "--profile", folder.getChildFile("missing.kvn").getFullPathName().toStdString()},
         1,
         "no such profile"},
        {{grab, "--profile", garbage.getFullPathName().toStdString()},
         1,
         "cannot read the profile"},
        {{"--help"}, 0, ""},
    };
    for (const auto& c : cases)
    {
        // The pointer difference gives the case's index in the vector, so a failure names its
        // case.
        SCOPED_TRACE("case " + std::to_string(&c - cases.data()));
        const auto run = replay(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
        // A failed run writes only to the error stream, so standard output stays machine-readable.
        if (c.exitCode != 0)
        {
            EXPECT_TRUE(run.out.empty());
        }
    }
    // The usage text goes to standard output, not to the error stream.
    EXPECT_NE(replay({"--help"}).out.find("usage: korvana-replay"), std::string::npos);
}

// With --print score the only output is one JSON line, whose keys are the gesture type names.
TEST_F(ReplayToolTest, ScoresRecognisedGesturesAgainstTheRecordingsOwn)
{
    // wave.json holds 8 swipes and 5 key taps of the tracking service, made with
    // its default thresholds.
    const auto json = replay({recordingsDir + "/wave.json", "--score", "--gesture-settings",
                              "service", "--print", "score"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto lines = json.lines();
    ASSERT_EQ(lines.size(), 1u) << json.out;
    const auto score = juce::JSON::parse(juce::String(lines[0]));
    EXPECT_EQ(score["settings"].toString(), "service");
    const auto swipes = score["swipe"], taps = score["keyTap"], circles = score["circle"];
    EXPECT_EQ(int(swipes["expected"]), 8);
    EXPECT_EQ(int(taps["expected"]), 5);
    EXPECT_EQ(int(circles["expected"]), 0);
    // With nothing expected, no recall is given, so the value reads as void or undefined rather
    // than a number.
    EXPECT_TRUE(circles["recall"].isVoid() || circles["recall"].isUndefined());
    // The real pipeline finds what the recogniser on its own finds in the file,
    // gesture by gesture and stroke by stroke.
    std::string error;
    const auto recording = Leap::Recording::load(recordingsDir + "/wave.json", error);
    ASSERT_NE(recording, nullptr) << error;
    // The recogniser scored on its own, with default Leap settings, serves as the reference for
    // every type's gesture and stroke counts.
    const auto direct = GestureCheck::score(*recording, Leap::Config(), {});
    for (const int type : GestureScore::types)
    {
        // The JSON keys are the names typeName gives each type number, such as swipe or keyTap.
        const auto name = juce::Identifier(ReplayGestureWatcher::typeName(type));
        SCOPED_TRACE(type);
        const auto row = score[name], strokes = row["strokes"];
        EXPECT_EQ(int(row["expected"]), direct.gestures.at(type).expected);
        EXPECT_EQ(int(row["found"]), direct.gestures.at(type).found);
        EXPECT_EQ(int(row["extras"]), direct.gestures.at(type).extras);
        EXPECT_EQ(int(strokes["expected"]), direct.strokes.at(type).expected);
        EXPECT_EQ(int(strokes["found"]), direct.strokes.at(type).found);
        EXPECT_EQ(int(strokes["extras"]), direct.strokes.at(type).extras);
    }
    EXPECT_GE(int(swipes["found"]), 6);
    EXPECT_GE(int(taps["found"]), 4);
    EXPECT_EQ(int(swipes["strokes"]["expected"]), 3);

    // As text, and with the application's more eager thresholds more swipes are found.
    const auto text = replay({recordingsDir + "/wave.json", "--score"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("application gesture settings"), std::string::npos);
    const auto swipeLine = text.linesWith("swipe");
    ASSERT_EQ(swipeLine.size(), 1u) << text.out;
    // A position of 0 means the line starts with this text, which fixes the column layout: 8
    // expected, 8 found, 100% recall.
    EXPECT_EQ(swipeLine[0].find("  swipe              8      8    100%"), 0u) << swipeLine[0];
    EXPECT_NE(swipeLine[0].find("   (3 3 "), std::string::npos) << swipeLine[0];
}

// Runs the grab recording through the profile with the trigger stabilised and hand rule 2. It
// prints both the input operations and the events, each as its own JSON line.
TEST_F(ReplayToolTest, ReplaysARecordingWithAProfileAndPrintsTheInput)
{
    const auto run =
        replay({recordingsDir + "/grab.json", "--profile", profile.getFullPathName().toStdString(),
                "--print", "input,events", "--stabilize-trigger", "on", "--hand-rule", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // Two open-fist-open cycles: the key goes down and up twice, and nothing else.
    const auto input = run.linesWith("\"op\"");
    // The exact list, in order, so any extra or missing key operation fails the test.
    EXPECT_EQ(input, (std::vector<std::string>{
                         R"({"op":"key","code":38,"down":true})",
                         R"({"op":"key","code":38,"down":false})",
                         R"({"op":"key","code":38,"down":true})",
                         R"({"op":"key","code":38,"down":false})",
                     }));
    // Four event lines for the closed right hand. The first carries the value 10.0; rfind at
    // position 0 is a starts-with test.
    const auto closed = run.linesWith("\"name\":\"Right Hand Closed\"");
    ASSERT_EQ(closed.size(), 4u);
    EXPECT_EQ(closed[0].rfind(R"({"code":66594,"name":"Right Hand Closed","value":10.0,)", 0), 0u);
    // The summary goes to the error stream and counts the frames read and the input operations
    // made.
    EXPECT_NE(run.err.find("374 frames"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("4 input operations"), std::string::npos) << run.err;
}

// Prints the recording's own gesture records in file order; the first is a key tap's stop.
TEST_F(ReplayToolTest, PrintsTheFilesOwnGesturesOrRecognisedOnes)
{
    const auto own = replay({recordingsDir + "/wave.json", "--print", "gestures"});
    ASSERT_EQ(own.exitCode, 0) << own.err;
    const auto lines = own.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(),
              R"({"type":"keyTap","state":"stop","id":74,"handIds":[11],"pointableIds":[113],)"
              R"("timestamp":12630188863,"position":[165.5,224.3,-32.4],)"
              R"("direction":[0.5244,-0.7585,-0.387]})");
    // At least the 8 swipes the scoring test expects from this file, all seen at their stop.
    EXPECT_GE(own.linesWith(R"("type":"swipe","state":"stop")").size(), 8u);
    // A swipe carries its direction and speed.
    EXPECT_FALSE(own.linesWith(R"("pointableIds":[112],"timestamp":12630284152,)"
                               R"("direction":[-0.9582,0.1339,0.2528],"speed":286.3})")
                     .empty());

    // Ignoring the recorded gestures prints the recogniser's instead, which still include swipes
    // but differ from the file's own.
    const auto recognised =
        replay({recordingsDir + "/wave.json", "--print", "gestures", "--ignore-recorded-gestures"});
    ASSERT_EQ(recognised.exitCode, 0) << recognised.err;
    EXPECT_FALSE(recognised.linesWith(R"("type":"swipe","state":"stop")").empty());
    EXPECT_NE(recognised.lines(), lines);
}

TEST_F(ReplayToolTest, ALostServiceConnectionMidGestureReleasesTheHeldKey)
{
    // The service sends the grab up to shortly after the hand has closed, then the
    // connection drops. No frame ever shows the hand leaving.
    auto frames = LoopbackTrackingServer::loadRecording(recordingsDir + "/grab.json");
    ASSERT_GT(frames.size(), 200u);
    // Timestamps are in microseconds, so the cut-off sends frames up to 50 ms after the fist
    // closes.
    const std::int64_t closedAt = 12440132937; // the recording's first closed fist
    std::vector<LoopbackTrackingServer::RecordedFrame> untilClosed;
    for (const auto& frame : frames)
        if (frame.timestamp <= closedAt + 50000)
            untilClosed.push_back(frame);

    // The frames stop in two ways: the service reports the device as detached, or the connection
    // drops. Both must release the key.
    for (const bool detach : {false, true})
    {
        SCOPED_TRACE(detach ? "device detached" : "connection dropped");
        LoopbackTrackingServer service;
        service.send(LoopbackTrackingServer::versionMessage());
        service.send(LoopbackTrackingServer::deviceEvent(true, true));
        service.sendFrames(untilClosed, false);
        if (detach)
            service.send(LoopbackTrackingServer::deviceEvent(false, false));
        else
            service.dropConnection();

        // The 2 s duration ends the live run on its own, so replay returns and the output can be
        // checked.
        const auto run =
            replay({"--live", service.getAddress(), "--duration", "2", "--profile",
                    profile.getFullPathName().toStdString(), "--print", "events,input"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto lines = run.lines();
        // Gives the matching line's index, or lines.size() when it is absent, which the ASSERT_LT
        // checks below catch.
        const auto find = [&](const std::string& line)
        { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
        const auto keyDown = find(R"({"op":"key","code":38,"down":true})");
        const auto keyUp = find(R"({"op":"key","code":38,"down":false})");
        ASSERT_LT(keyDown, static_cast<long>(lines.size())) << run.out << run.err;
        ASSERT_LT(keyUp, static_cast<long>(lines.size())) << run.out;
        EXPECT_LT(keyDown, keyUp);
        // Released through the normal path: the closed hand's release is delivered
        // as an event; the executor (the first processor) posts the key-up, then
        // the printing processor prints the event.
        long released = -1;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(R"({"code":66594,"name":"Right Hand Closed","value":0.0,)", 0) == 0)
                released = static_cast<long>(i);
        EXPECT_GE(released, 0) << run.out;
        // The release event line comes right after the key-up, and exactly two key operations
        // appear: one press and its release.
        EXPECT_EQ(released, keyUp + 1);
        EXPECT_EQ(run.linesWith(R"("op":"key")").size(), 2u);
    }
}

} // namespace korvana

namespace korvana
{
namespace
{
/** korvana-replay --serve on its own thread, stopped like Ctrl+C stops it. */
class Serving
{
public:
    // The lambda copies args, so the thread never reads the caller's vector. It writes the streams
    // and exitCode from its own thread, so read out and err only after finish.
    explicit Serving(std::vector<std::string> args)
    {
        thread = std::thread([this, args] { exitCode = ReplayTool::run(args, out, err, &stop); });
    }
    ~Serving() { finish(); }

    // Sets the stop flag and waits for the tool to return. A second call skips the join and
    // returns the same code, and the destructor calls it, so a failed assertion still ends the
    // thread.
    int finish()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
        return exitCode;
    }

    // All fields sit before the thread and are set up before the constructor body starts it, so
    // the tool can use them from its first instruction.
    std::atomic<bool> stop{false};
    std::ostringstream out, err;
    std::atomic<int> exitCode{-1};

private:
    std::thread thread;
};

/** A WebSocket client of the loopback service that reads messages one by one. */
class Client
{
public:
    /** Connects, trying again for a while until the server listens. */
    explicit Client(int port, const std::string& path = "/v6.json")
    {
        namespace net = boost::asio;
        // Each attempt may take up to 5 s to connect; failed attempts are retried every 50 ms
        // until 10 s have passed.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until)
        {
            boost::system::error_code e;
            auto& socket = boost::beast::get_lowest_layer(ws);
            socket.expires_after(std::chrono::seconds(5));
            socket.connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"),
                                                  static_cast<unsigned short>(port)),
                           e);
            if (!e)
            {
                // Returns after the first TCP connection whether the handshake worked or not;
                // connected records which.
                ws.handshake("127.0.0.1", path, e);
                connected = !e;
                return;
            }
            // Closes the failed socket so the next attempt starts on a fresh one.
            socket.close();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    /** The next message, or empty after 5 s without one. */
    std::string read()
    {
        boost::beast::flat_buffer buffer;
        std::string message;
        // The timeout covers the whole read. When it expires or the server closes, the handler
        // gets an error and message stays empty.
        boost::beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(5));
        ws.async_read(buffer,
                      [&](boost::system::error_code e, std::size_t)
                      {
                          if (!e)
                              message = boost::beast::buffers_to_string(buffer.data());
                      });
        // run returns once its work is done and leaves the context stopped, so restart is needed
        // before each later read.
        ioc.restart();
        ioc.run();
        return message;
    }

    // A blocking write; returns false when the server has closed or rejected the stream.
    bool send(const std::string& message)
    {
        boost::system::error_code e;
        ws.write(boost::asio::buffer(message), e);
        return !e;
    }

    bool connected = false;

private:
    // Declared before ws, so it exists when ws is built on it.
    boost::asio::io_context ioc;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws{ioc};
};

int freePort()
{
    // The probe closes when this function returns, which frees the port for the tool to bind.
    LoopbackTrackingServer probe; // a port that was free a moment ago
    return probe.getPort();
}

// Reads a frame's timestamp by parsing the whole message as JSON.
juce::int64 timestampOf(const std::string& frame)
{
    return static_cast<juce::int64>(juce::JSON::parse(juce::String(frame))["timestamp"]);
}
} // namespace

TEST(LoopbackTrackingServerTest, DiscardingWhileAMessageWaitsForItsTimeLeavesNothingBehind)
{
    LoopbackTrackingServer server;
    Client client(server.getPort());
    ASSERT_TRUE(client.connected);
    ASSERT_TRUE(server.waitForConnections(1));
    // Messages a few hundred microseconds apart, thrown away at every moment of
    // their waits: a wait that ends just as it is cancelled must leave the queue
    // alone (it once went on to send the front of an empty queue).
    for (int round = 0; round < 3000; ++round)
    {
        // The delays cycle through 40, 70 … 220 µs as round % 7 runs from 0 to 6.
        for (int i = 0; i < 3; ++i)
            server.send("{}", std::chrono::microseconds(40 + (round % 7) * 30));
        // Sleeps 0 to 299 µs, stepping by 37 per round, so the discard lands at varying points
        // within the waits.
        std::this_thread::sleep_for(std::chrono::microseconds((round * 37) % 300));
        server.discardQueued();
        ASSERT_GE(server.getQueuedCount(), 0) << "round " << round;
    }
    // After all the discards the queue must drain and stay empty.
    EXPECT_TRUE(server.waitUntilSent(5000)) << server.getQueuedCount();
    EXPECT_EQ(server.getQueuedCount(), 0);
}

TEST(ReplayToolServeTest, ServesTheOpeningAndTheFramesToEachClientAndLoops)
{
    const auto frames = LoopbackTrackingServer::loadRecording(recordingsDir + "/wave.json");
    ASSERT_EQ(frames.size(), 111u);
    const int port = freePort();
    Serving serving({recordingsDir + "/wave.json", "--serve", std::to_string(port), "--loop"});

    for (int client = 0; client < 2; ++client)
    {
        SCOPED_TRACE("client " + std::to_string(client));
        Client c(port);
        ASSERT_TRUE(c.connected);
        EXPECT_EQ(c.read(), LoopbackTrackingServer::versionMessage());
        EXPECT_EQ(c.read(), LoopbackTrackingServer::deviceEvent(true, true));
        // The recording from its first frame; the second client only long enough
        // to see that it starts from the beginning too.
        // The loop goes on with the clock running, as a real service's does.
        const std::size_t count = client == 0 ? frames.size() + 3 : 3;
        const auto span = frames.back().timestamp - frames.front().timestamp;
        std::int64_t previous = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            const auto message = c.read();
            ASSERT_FALSE(message.empty()) << "frame " << i;
            if (i < frames.size())
                EXPECT_EQ(timestampOf(message), frames[i].timestamp) << "frame " << i;
            else
                EXPECT_GT(timestampOf(message), frames[i % frames.size()].timestamp + span)
                    << "frame " << i;
            // Timestamps must rise strictly across the whole stream, including the wrap-around.
            EXPECT_GT(timestampOf(message), previous) << "frame " << i;
            previous = timestampOf(message);
        }
    }
    EXPECT_EQ(serving.finish(), 0);
    const std::string address = "ws://127.0.0.1:" + std::to_string(port) + "/v6.json";
    EXPECT_NE(serving.err.str().find("serving " + recordingsDir + "/wave.json on " + address),
              std::string::npos)
        << serving.err.str();
    // The tool's closing report counts the two clients.
    EXPECT_NE(serving.err.str().find("after 2 connections"), std::string::npos);
}

TEST(ReplayToolServeTest, ServesWithoutGesturesWhenAskedAndStopsAtTheEndWithoutLoop)
{
    const int port = freePort();
    Serving serving({recordingsDir + "/wave.json", "--serve", std::to_string(port),
                     "--ignore-recorded-gestures"});
    Client c(port);
    ASSERT_TRUE(c.connected);
    // Skips the version message and the device event.
    c.read();
    c.read();
    for (int i = 0; i < 111; ++i)
    {
        const auto message = c.read();
        ASSERT_FALSE(message.empty()) << "frame " << i;
        EXPECT_EQ(message.find("\"gestures\""), std::string::npos);
    }
    // No loop: nothing more comes.
    EXPECT_TRUE(c.read().empty());
    EXPECT_EQ(serving.finish(), 0);
}

TEST(ReplayToolServeTest, APortInUseIsAClearError)
{
    // Holds the port open for the whole test, so the tool cannot bind it and exits with code 1.
    LoopbackTrackingServer busy;
    const auto run =
        replay({recordingsDir + "/wave.json", "--serve", std::to_string(busy.getPort())});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot listen on 127.0.0.1:" + std::to_string(busy.getPort())),
              std::string::npos)
        << run.err;
}

TEST(ReplayToolServeTest, ServesAsTheBridgeWithItsOpeningFieldsPathAndMessageLimit)
{
    const int port = freePort();
    Serving serving(
        {recordingsDir + "/wave.json", "--serve", std::to_string(port), "--dialect", "bridge"});
    {
        // Any path but the bridge's own: upgraded, then dropped without a word.
        Client wrong(port, "/v5.json");
        ASSERT_TRUE(wrong.connected);
        // The read sees the connection close and returns empty.
        EXPECT_TRUE(wrong.read().empty());
    }
    {
        Client c(port);
        ASSERT_TRUE(c.connected);
        // The bridge opens with its version message alone, with no device event before the frames.
        EXPECT_EQ(c.read(), R"({"version":6})");
        EXPECT_TRUE(c.send(R"({"focused":true})"));
        EXPECT_TRUE(c.send(R"({"enableGestures":true})")); // ignored
        for (int i = 0; i < 20; ++i)
        {
            const auto frame = c.read();
            ASSERT_FALSE(frame.empty()) << i;
            EXPECT_EQ(frame.find("\"gestures\""), std::string::npos);
            EXPECT_NE(frame.find("\"devices\": []"), std::string::npos);
            EXPECT_NE(frame.find("\"btipPosition\": ["), std::string::npos);
        }
        // A message of 32 bytes would bring the bridge down: the tool says so and ends.
        EXPECT_TRUE(c.send(R"({"background":true,"focused":10})"));
    }
    // Waits up to 5 s for the tool to end on its own, because finish would otherwise stop it and
    // report a different code.
    for (int i = 0; i < 500 && serving.exitCode == -1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(serving.finish(), 3);
    EXPECT_NE(serving.err.str().find("a client sent a message of 32 bytes"), std::string::npos)
        << serving.err.str();
    EXPECT_NE(serving.err.str().find("as the WebSocket bridge"), std::string::npos);
}

TEST(ReplayToolServeTest, TheClassicServiceSendsGesturesOnlyOnceAskedFor)
{
    const int port = freePort();
    Serving serving({recordingsDir + "/wave.json", "--serve", std::to_string(port)});
    Client c(port);
    ASSERT_TRUE(c.connected);
    c.read();
    c.read();
    // Counts the entries of the frame's gestures array.
    const auto gestureCount = [](const std::string& frame)
    { return juce::JSON::parse(juce::String(frame))["gestures"].size(); };
    for (int i = 0; i < 10; ++i)
    {
        const auto frame = c.read();
        ASSERT_FALSE(frame.empty());
        EXPECT_EQ(gestureCount(frame), 0) << i;
        EXPECT_NE(frame.find("\"gestures\":[]"), std::string::npos);
    }
    // After the request, more than 10 of the remaining 101 frames must carry gestures.
    ASSERT_TRUE(c.send(R"({"enableGestures":true})"));
    int withGestures = 0;
    for (int i = 10; i < 111; ++i)
        withGestures += gestureCount(c.read()) > 0 ? 1 : 0;
    EXPECT_GT(withGestures, 10);
    EXPECT_EQ(serving.finish(), 0);
}

TEST_F(ReplayToolTest, ScoresTheBridgeAgainstTheClassicServiceOnOneRecordingOrMany)
{
    const auto one = replay(
        {recordingsDir + "/wave.json", "--score", "--dialect", "bridge", "--print", "score"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const auto lines = one.lines();
    ASSERT_EQ(lines.size(), 1u) << one.out;
    const auto score = juce::JSON::parse(juce::String(lines[0]));
    const auto swipes = score["swipes"];
    EXPECT_GT(int(swipes["classic"]), 0);
    // Every classic gesture is either matched or missed, and the bridge's extras are at most all
    // of its own.
    EXPECT_EQ(int(swipes["matched"]) + int(swipes["missed"]), int(swipes["classic"]));
    EXPECT_LE(int(swipes["extra"]), int(swipes["bridge"]));

    // Several: one table, with the recordings that cannot be compared left out.
    const auto many =
        replay({"--score", "--dialect", "bridge", recordingsDir + "/wave.json",
                recordingsDir + "/pinch-57fps.json", recordingsDir + "/confidence-demo.json"});
    ASSERT_EQ(many.exitCode, 0) << many.err;
    EXPECT_EQ(many.linesWith("| wave.json |").size(), 1u) << many.out;
    EXPECT_EQ(many.linesWith("| confidence-demo.json |").size(), 1u) << many.out;
    EXPECT_TRUE(many.linesWith("pinch-57fps.json").empty()) << many.out;
    EXPECT_EQ(many.linesWith("| **all** |").size(), 1u) << many.out;
    EXPECT_NE(many.err.find("skipped: " + recordingsDir + "/pinch-57fps.json is in the packed"),
              std::string::npos)
        << many.err;
}

} // namespace korvana
