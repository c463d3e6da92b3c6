/*
 * Tests LiveFrameSource on a Controller against a loopback tracking server: the opening requests,
 * version and device messages, the connected state, reconnection, dropped messages, the handless
 * frame that ends a loss, stopping, address parsing and the message reader. RecordingListener logs
 * each controller callback under a mutex and wakes waiters through a condition variable, so tests
 * can block until a count is reached. The fixture loads the wave recording. start() enables two
 * gestures, attaches the listener, hands a source for the fixture's server to the controller and
 * waits for its connection, and TearDown undoes this. RawFrameServer writes WebSocket bytes by
 * hand so that messages can arrive split at any point.
 */
#include "LoopbackTrackingServer.h"

#include "tracking/leap/Controller.h"
#include "tracking/leap/LiveFrameSource.h"
#include "tracking/leap/LiveMessageReader.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using korvana::LoopbackTrackingServer;

namespace
{

const std::string recordingsDir = KORVANA_RECORDINGS_DIR;

/** What the controller tells its listeners, in order. */
class RecordingListener : public Leap::Listener
{
public:
    // One callback. The id, timestamp, hand and gesture counts are filled only for frames and stay
    // zero for connect and disconnect.
    struct Entry
    {
        enum class Kind
        {
            connect,
            disconnect,
            frame
        };
        Kind kind;
        std::int64_t id = 0, timestamp = 0;
        int hands = 0, gestures = 0;
    };

    // Brace initialisation sets only the kind and leaves the other fields at zero.
    void onConnect(const Leap::Controller&) override { add({Entry::Kind::connect}); }
    void onDisconnect(const Leap::Controller&) override { add({Entry::Kind::disconnect}); }
    void onFrame(const Leap::Controller& controller) override
    {
        const auto frame = controller.frame();
        add({Entry::Kind::frame, frame.id(), frame.timestamp(), frame.hands().count(),
             frame.gestures().count()});
    }

    std::vector<Entry> entries() const
    {
        std::lock_guard<std::mutex> l(lock);
        return log;
    }

    int count(Entry::Kind kind) const
    {
        std::lock_guard<std::mutex> l(lock);
        return countLocked(kind);
    }

    // The predicate form covers entries logged before the call and spurious wakeups. It returns
    // false if the count is still short after timeoutMs.
    bool waitFor(Entry::Kind kind, int atLeast, int timeoutMs = 10000)
    {
        std::unique_lock<std::mutex> l(lock);
        return changed.wait_for(l, std::chrono::milliseconds(timeoutMs),
                                [&] { return countLocked(kind) >= atLeast; });
    }

private:
    // The caller must hold lock. The whole log is scanned on each call.
    int countLocked(Entry::Kind kind) const
    {
        return static_cast<int>(std::count_if(log.begin(), log.end(),
                                              [kind](const Entry& e) { return e.kind == kind; }));
    }

    // notify_all runs after the lock is released, so waking waiters do not block on it at once.
    void add(Entry entry)
    {
        {
            std::lock_guard<std::mutex> l(lock);
            log.push_back(entry);
        }
        changed.notify_all();
    }

    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<Entry> log;
};

using Kind = RecordingListener::Entry::Kind;

class LiveFrameSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests take slices of up to 20 frames and some wait for every frame, so more than 100 are
        // required.
        wave = LoopbackTrackingServer::loadRecording(recordingsDir + "/wave.json");
        ASSERT_GT(wave.size(), 100u);
    }

    // The listener is removed before it is destroyed (it is declared last, so it goes first), and
    // the source is stopped before the server goes away.
    void TearDown() override
    {
        controller.removeListener(listener);
        controller.stopFrameSource();
    }

    // The default limit is 1 << 20, i.e. 1 MiB. The returned reference is to the source that the
    // controller now owns.
    Leap::LiveFrameSource& start(std::size_t maxMessageBytes = 1u << 20)
    {
        Leap::LiveFrameSource::Options options;
        options.address = server.getAddress();
        options.maxMessageBytes = maxMessageBytes;
        auto source = std::make_unique<Leap::LiveFrameSource>(options);
        // The reference is taken before the unique_ptr is moved into the controller.
        auto& result = *source;
        controller.enableGesture(Leap::Gesture::TYPE_SWIPE);
        controller.enableGesture(Leap::Gesture::TYPE_KEY_TAP);
        controller.addListener(listener);
        controller.setFrameSource(std::move(source));
        // EXPECT rather than ASSERT, because the function must return a reference.
        EXPECT_TRUE(server.waitForConnections(1));
        return result;
    }

    std::vector<LoopbackTrackingServer::RecordedFrame> wave;
    LoopbackTrackingServer server;
    Leap::Controller controller;
    RecordingListener listener;
};

} // namespace

TEST_F(LiveFrameSourceTest, SendsItsRequestsAndDeliversFramesBeforeAndAfterTheVersion)
{
    auto& source = start();
    // The three opening requests arrive in this order.
    ASSERT_TRUE(server.waitForReceived(3));
    EXPECT_EQ(server.getReceived(),
              (std::vector<std::string>{R"({"background":true})", R"({"focused":true})",
                                        R"({"enableGestures":true})"}));

    // Frames before the version object; no device events: frames make it connected.
    const std::vector<LoopbackTrackingServer::RecordedFrame> first(wave.begin(), wave.begin() + 3);
    const std::vector<LoopbackTrackingServer::RecordedFrame> rest(wave.begin() + 3, wave.end());
    server.sendFrames(first, false);
    server.send(LoopbackTrackingServer::versionMessage());
    server.sendFrames(rest, false);
    // The wait covers all frames, including the three sent before the version object.
    ASSERT_TRUE(listener.waitFor(Kind::frame, static_cast<int>(wave.size())));

    const auto entries = listener.entries();
    // Without device events, the first frames are enough to produce the connect callback, and only
    // one.
    EXPECT_EQ(entries.front().kind, Kind::connect);
    EXPECT_TRUE(controller.isConnected());
    EXPECT_EQ(listener.count(Kind::connect), 1);
    // The service version is taken from the version message sent mid-stream.
    EXPECT_EQ(source.getServiceVersion(), "2.3.1+33747");
    EXPECT_EQ(source.getDroppedMessageCount(), 0);
    EXPECT_EQ(source.getFrameCount(), static_cast<std::int64_t>(wave.size()));
    // The last frame logged is the controller's newest, frame(0).
    EXPECT_EQ(entries.back().id, controller.frame(0).id());
}

TEST_F(LiveFrameSourceTest, PassesTheServicesGesturesThroughOrRecognisesItsOwn)
{
    // The first pass keeps the recorded gestures. The second loads frames without a gestures key,
    // so the gestures must come from built-in recognition. Either way, more than five frames must
    // carry gestures.
    for (const bool withoutGestures : {false, true})
    {
        SCOPED_TRACE(withoutGestures ? "frames without a gestures key" : "service gestures");
        LoopbackTrackingServer service;
        Leap::Controller leap;
        RecordingListener seen;
        Leap::LiveFrameSource::Options options;
        options.address = service.getAddress();
        leap.enableGesture(Leap::Gesture::TYPE_SWIPE);
        leap.enableGesture(Leap::Gesture::TYPE_KEY_TAP);
        leap.addListener(seen);
        leap.setFrameSource(std::make_unique<Leap::LiveFrameSource>(options));
        const auto frames =
            LoopbackTrackingServer::loadRecording(recordingsDir + "/wave.json", withoutGestures);
        ASSERT_TRUE(service.waitForConnections(1));
        service.sendFrames(frames, false);
        ASSERT_TRUE(seen.waitFor(Kind::frame, static_cast<int>(frames.size())));

        int withGestures = 0;
        for (const auto& entry : seen.entries())
            withGestures += entry.kind == Kind::frame && entry.gestures > 0 ? 1 : 0;
        EXPECT_GT(withGestures, 5);
        // The service's own gesture ids pass through unchanged.
        if (!withoutGestures)
        {
            bool found = false;
            // Searches the controller's history for a frame whose first gesture has a positive id.
            for (int back = 0; back < Leap::Controller::historyLength && !found; ++back)
                found = leap.frame(back).gestures().count() > 0 &&
                        leap.frame(back).gestures()[0].id() > 0;
            EXPECT_TRUE(found);
        }
        leap.removeListener(seen);
        leap.stopFrameSource();
    }
}

TEST_F(LiveFrameSourceTest, ConnectedStateFollowsTheDeviceEvents)
{
    start();
    // Probe frames use indices 3 + i, so they never repeat frames 0 to 2, which are used as steps.
    const auto frame = [this](int i) { return wave[static_cast<std::size_t>(i)].json; };

    struct Step
    {
        std::string message;
        bool connectedAfter;
    };
    // Each step pairs a message with the connected state expected after it. The state holds while
    // any device streams: device 2 is added, device 1 leaves, and only device 2 leaving
    // disconnects. Over the table this makes two connect callbacks (steps 2 and 8) and one
    // disconnect (step 6).
    const std::vector<Step> steps{
        {LoopbackTrackingServer::deviceEvent(true, false), false}, // attached, not streaming
        {frame(0), false},                                         // ignored: nothing streams
        {LoopbackTrackingServer::deviceEvent(true, true), true},
        {frame(1), true},
        {LoopbackTrackingServer::deviceEvent(true, true, 2), true}, // a second device
        {LoopbackTrackingServer::deviceEvent(false, false, 1), true},
        {LoopbackTrackingServer::deviceEvent(false, false, 2), false}, // the last one goes
        {frame(2), false},
        {LoopbackTrackingServer::deviceEvent(true, true), true},
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE("step " + std::to_string(i));
        server.send(steps[i].message);
        // The step must be fully written before the probe is sent, so it is read first.
        ASSERT_TRUE(server.waitUntilSent());
        // A frame after each step shows the source has read everything before it.
        const int framesBefore = listener.count(Kind::frame);
        server.send(frame(3 + static_cast<int>(i)));
        // While disconnected, frames are ignored and the probe never arrives. A short sleep then
        // stands in for the wait.
        if (steps[i].connectedAfter)
            ASSERT_TRUE(listener.waitFor(Kind::frame, framesBefore + 1));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(controller.isConnected(), steps[i].connectedAfter);
    }
    EXPECT_EQ(listener.count(Kind::connect), 2);
    EXPECT_EQ(listener.count(Kind::disconnect), 1);
}

TEST_F(LiveFrameSourceTest, ReconnectsAfterTheServiceRestarts)
{
    auto& source = start();
    server.sendFrames({wave.begin(), wave.begin() + 10}, false);
    ASSERT_TRUE(listener.waitFor(Kind::frame, 10));
    // The restart drops the connection, which must produce a disconnect. The source then has 5 s
    // to reconnect.
    server.restart();
    ASSERT_TRUE(listener.waitFor(Kind::disconnect, 1));
    EXPECT_FALSE(controller.isConnected());

    ASSERT_TRUE(server.waitForConnections(2, 5000));
    server.send(LoopbackTrackingServer::versionMessage());
    server.sendFrames({wave.begin() + 10, wave.begin() + 20}, false);
    ASSERT_TRUE(listener.waitFor(Kind::connect, 2));
    EXPECT_TRUE(controller.isConnected());
    EXPECT_EQ(source.getConnectionCount(), 2);
    // The opening requests are sent again on the new connection.
    EXPECT_TRUE(server.waitForReceived(6)) << server.getReceived().size();
}

TEST_F(LiveFrameSourceTest, DropsMalformedAndOversizedMessagesWithoutHarmToLaterFrames)
{
    // The limit is 64 KiB. The 200 KiB and 3 MiB messages exceed it and must be dropped, along
    // with the five malformed ones, without closing the connection.
    auto& source = start(64 * 1024);
    const std::vector<std::string> bad{
        "garbage",
        "{\"id\":1,\"timestamp\":",                 // cut off
        R"({"id":"one","timestamp":5,"hands":[]})", // wrong kind of id
        R"([1,2,3])",                               // not an object
        R"({"event":{"type":"somethingElse"}})",    // unknown event
        "{\"id\":1,\"timestamp\":2,\"x\":\"" + std::string(200 * 1024, 'a') + "\"}", // too big
        std::string(3 * 1024 * 1024, '{'),                                           // far too big
    };
    server.sendFrames({wave.begin(), wave.begin() + 5}, false);
    for (const auto& message : bad)
        server.send(message);
    server.sendFrames({wave.begin() + 5, wave.begin() + 15}, false);
    ASSERT_TRUE(listener.waitFor(Kind::frame, 15));

    EXPECT_EQ(source.getDroppedMessageCount(), static_cast<std::int64_t>(bad.size()));
    EXPECT_EQ(source.getConnectionCount(), 1);
    EXPECT_EQ(listener.count(Kind::disconnect), 0);
    std::vector<std::int64_t> ids;
    for (const auto& entry : listener.entries())
        if (entry.kind == Kind::frame)
            ids.push_back(entry.id);
    ASSERT_EQ(ids.size(), 15u);
    // The log runs from oldest to newest, while frame(0) is the newest in history, so log entry i
    // matches frame(14 - i).
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(ids[static_cast<std::size_t>(i)], controller.frame(14 - i).id());
    // The bad messages between frames 5 and 6 left the frames around them unchanged, so the two
    // newest frames have the same number of hands.
    EXPECT_EQ(controller.frame(0).hands().count(), controller.frame(1).hands().count());
}

TEST_F(LiveFrameSourceTest, ALostConnectionOrDetachEndsWithAFrameWithoutHandsPastTheLossWindow)
{
    // The loss comes from a detach event on one pass and from a dropped connection on the other.
    // Both must end with a handless frame and then a disconnect.
    for (const bool detach : {false, true})
    {
        SCOPED_TRACE(detach ? "device detached" : "connection dropped");
        LoopbackTrackingServer service;
        Leap::Controller leap;
        RecordingListener seen;
        Leap::LiveFrameSource::Options options;
        options.address = service.getAddress();
        leap.addListener(seen);
        leap.setFrameSource(std::make_unique<Leap::LiveFrameSource>(options));
        ASSERT_TRUE(service.waitForConnections(1));
        service.send(LoopbackTrackingServer::deviceEvent(true, true));
        service.sendFrames({wave.begin(), wave.begin() + 10}, false);
        ASSERT_TRUE(seen.waitFor(Kind::frame, 10));
        if (detach)
            service.send(LoopbackTrackingServer::deviceEvent(false, false));
        else
            service.dropConnection();
        ASSERT_TRUE(seen.waitFor(Kind::disconnect, 1));

        const auto entries = seen.entries();
        ASSERT_GE(entries.size(), 3u);
        const auto& last = entries[entries.size() - 1];
        const auto& release = entries[entries.size() - 2];
        const auto& before = entries[entries.size() - 3];
        EXPECT_EQ(last.kind, Kind::disconnect);
        ASSERT_EQ(release.kind, Kind::frame);
        EXPECT_EQ(release.hands, 0);
        EXPECT_GT(before.hands, 0);
        // The release frame takes the next id after the last real frame. Its timestamp is more
        // than 100000 microseconds (0.1 s) later.
        EXPECT_EQ(release.id, before.id + 1);
        EXPECT_GT(release.timestamp - before.timestamp, 100000);
        leap.removeListener(seen);
        leap.stopFrameSource();
    }
}

TEST_F(LiveFrameSourceTest, ASilentConnectedServiceKeepsItsHands)
{
    start();
    server.sendFrames({wave.begin(), wave.begin() + 10}, false);
    ASSERT_TRUE(listener.waitFor(Kind::frame, 10));
    // While the service stays connected but silent for 300 ms, no release frame is made and the
    // hands are kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // no frames, no loss
    const auto entries = listener.entries();
    EXPECT_EQ(entries.back().kind, Kind::frame);
    EXPECT_GT(entries.back().hands, 0);
    EXPECT_EQ(listener.count(Kind::frame), 10);
    EXPECT_TRUE(controller.isConnected());
}

TEST(LiveFrameSourceStop, StopsPromptlyWhileNoServiceListensAndRefusesBadAddresses)
{
    int freePort = 0;
    {
        LoopbackTrackingServer probe; // a port that was free a moment ago
        freePort = probe.getPort();
    }
    Leap::Controller controller;
    Leap::LiveFrameSource::Options options;
    options.address = "ws://127.0.0.1:" + std::to_string(freePort) + "/v6.json";
    controller.setFrameSource(std::make_unique<Leap::LiveFrameSource>(options));
    // The 700 ms sleep allows the source to fail and wait to try again before the stop. The stop
    // must then return within a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(700)); // at least one retry
    const auto started = std::chrono::steady_clock::now();
    controller.stopFrameSource();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_FALSE(controller.isConnected());

    // Each address is refused with a non-empty error. These include a wrong scheme, wss, an empty
    // host, ports 0, 99999 and "ab", a space in the host and user info. The controller must see
    // the source end within 2 s.
    for (const char* bad :
         {"", "http://127.0.0.1:6437/", "wss://127.0.0.1/", "ws://:80/", "ws://127.0.0.1:0/",
          "ws://127.0.0.1:99999/", "ws://127.0.0.1:ab/", "ws://a b/", "ws://user@127.0.0.1/"})
    {
        SCOPED_TRACE(bad);
        options.address = bad;
        auto source = std::make_unique<Leap::LiveFrameSource>(options);
        EXPECT_FALSE(source->isAddressValid());
        EXPECT_FALSE(source->getAddressError().empty());
        controller.setFrameSource(std::move(source));
        EXPECT_TRUE(controller.waitForSourceToEnd(2000));
    }
}

TEST(LiveFrameSourceAddress, ReadsHostPortAndPath)
{
    struct Case
    {
        const char* text;
        const char* host;
        const char* port;
        const char* target;
    };
    // A missing port becomes 80 and a missing path becomes "/". The brackets of an IPv6 host are
    // removed.
    for (const Case& c : {Case{"ws://127.0.0.1:6437/v6.json", "127.0.0.1", "6437", "/v6.json"},
                          Case{"ws://localhost", "localhost", "80", "/"},
                          Case{"ws://[::1]:7000/v6.json", "::1", "7000", "/v6.json"}})
    {
        SCOPED_TRACE(c.text);
        Leap::LiveAddress address;
        std::string error;
        ASSERT_TRUE(Leap::LiveAddress::parse(c.text, address, error)) << error;
        EXPECT_EQ(address.host, c.host);
        EXPECT_EQ(address.port, c.port);
        EXPECT_EQ(address.target, c.target);
    }
}

TEST(LiveFrameSourceMessages, TellsFramesVersionsAndDeviceEventsApart)
{
    using R = Leap::LiveMessageReader;
    R reader;
    Leap::FrameData frame;
    // A frame without a gestures key leaves hasGestures false.
    EXPECT_EQ(reader.read(R"({"id":5,"timestamp":100,"hands":[],"pointables":[]})", frame),
              R::Kind::frame);
    EXPECT_EQ(frame.id, 5);
    EXPECT_FALSE(frame.hasGestures);
    EXPECT_EQ(reader.read(R"({"serviceVersion":"4.1.0","version":6})", frame), R::Kind::version);
    EXPECT_EQ(reader.getServiceVersion(), "4.1.0");
    EXPECT_EQ(reader.getProtocolVersion(), 6);
    EXPECT_FALSE(reader.hasDeviceEvents());
    EXPECT_EQ(reader.read(LoopbackTrackingServer::deviceEvent(true, true, 3), frame),
              R::Kind::deviceEvent);
    EXPECT_TRUE(reader.isAnyDeviceStreaming());
    // A device event whose state lacks the streaming flag is refused and records an error.
    EXPECT_EQ(reader.read(R"({"event":{"type":"deviceEvent","state":{"attached":true}}})", frame),
              R::Kind::refused);
    EXPECT_TRUE(reader.isAnyDeviceStreaming()); // a refused message changes nothing
    EXPECT_FALSE(reader.lastError().empty());
    EXPECT_EQ(reader.read(LoopbackTrackingServer::deviceEvent(true, false, 3), frame),
              R::Kind::deviceEvent);
    EXPECT_FALSE(reader.isAnyDeviceStreaming());
    // reset clears the device-event state and the protocol version, ready for a new connection.
    reader.reset();
    EXPECT_FALSE(reader.hasDeviceEvents());
    EXPECT_EQ(reader.getProtocolVersion(), 0);
}

namespace
{

/** A WebSocket server that writes its frames' bytes itself, cut wherever a test
    wants: the service's TCP segments may hold several messages, or part of one. */
class RawFrameServer
{
public:
    // Binding to port 0 on IPv4 loopback lets the system pick a free port, which getAddress
    // reports.
    RawFrameServer()
    {
        acceptor.open(boost::asio::ip::tcp::v4());
        acceptor.bind({boost::asio::ip::make_address("127.0.0.1"), 0});
        acceptor.listen();
    }

    std::string getAddress() const
    {
        return "ws://127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()) + "/v6.json";
    }

    /** Accepts one client, sends it pieces (each one write) and then a close frame,
        and waits until the client has gone. */
    void serve(const std::vector<std::string>& pieces)
    {
        // beast performs the WebSocket handshake. After that, bytes are written straight to the
        // TCP socket, bypassing beast's framing.
        boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws{ioc};
        acceptor.accept(ws.next_layer());
        ws.accept();
        auto& socket = ws.next_layer();
        for (const auto& piece : pieces)
        {
            writeAll(socket, piece);
            // The short pause between writes keeps each piece from being merged with the next one.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        writeAll(socket, std::string("\x88\x02\x03\xe8", 4)); // close, 1000: normal

        // The client answers with a close frame of its own and waits for the
        // server to end the connection.
        while (readClientFrameOpcode(socket) != 0x8)
        {
        }
        boost::system::error_code ignore;
        socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignore);
        socket.close(ignore);
    }

    /** One unmasked WebSocket frame of the server. */
    static std::string frame(const std::string& payload, bool final = true,
                             bool continuation = false)
    {
        std::string bytes;
        bytes += static_cast<char>((final ? 0x80 : 0) | (continuation ? 0x0 : 0x1));
        if (payload.size() < 126)
            bytes += static_cast<char>(payload.size());
        else
        {
            bytes += static_cast<char>(126);
            bytes += static_cast<char>((payload.size() >> 8) & 0xff);
            bytes += static_cast<char>(payload.size() & 0xff);
        }
        return bytes + payload;
    }

private:
    /** Reads one of the client's (masked) frames; its opcode, or 0x8 when the
        connection ends. */
    static int readClientFrameOpcode(boost::asio::ip::tcp::socket& socket)
    {
        boost::system::error_code ec;
        auto readExactly = [&](std::size_t count)
        {
            std::string bytes(count, '\0');
            std::size_t got = 0;
            // read_some can return fewer bytes than asked for, so it is repeated until count is
            // reached or an error occurs.
            while (got < count && !ec)
                got += socket.read_some(boost::asio::buffer(&bytes[got], count - got), ec);
            return bytes;
        };
        const auto header = readExactly(2);
        if (ec)
            return 0x8;
        std::uint64_t length = static_cast<unsigned char>(header[1]) & 0x7f;
        const int extra = length == 126 ? 2 : length == 127 ? 8 : 0;
        if (extra > 0)
        {
            length = 0;
            for (const char byte : readExactly(static_cast<std::size_t>(extra)))
                length = (length << 8) | static_cast<unsigned char>(byte);
        }
        readExactly(4 + static_cast<std::size_t>(length)); // mask and payload
        return ec ? 0x8 : static_cast<unsigned char>(header[0]) & 0x0f;
    }

    static void writeAll(boost::asio::ip::tcp::socket& socket, const std::string& bytes)
    {
        std::size_t written = 0;
        // write_some can write only part of the buffer. Without an error_code argument, it throws
        // on failure.
        while (written < bytes.size())
            written += socket.write_some(
                boost::asio::buffer(bytes.data() + written, bytes.size() - written));
    }

    boost::asio::io_context ioc;
    boost::asio::ip::tcp::acceptor acceptor{ioc};
};

} // namespace

TEST_F(LiveFrameSourceTest, ReadsMessagesHoweverTheServicesBytesAreCutAndEndsOnItsCloseFrame)
{
    // The first eight recorded frames become the messages. Every one must arrive, in order,
    // however it is cut.
    std::vector<std::string> messages;
    for (std::size_t i = 0; i < 8; ++i)
        messages.push_back(wave[i].json);

    std::vector<std::string> pieces;
    // Three whole messages in one segment.
    pieces.push_back(RawFrameServer::frame(messages[0]) + RawFrameServer::frame(messages[1]) +
                     RawFrameServer::frame(messages[2]));
    // A message in two WebSocket fragments, each arriving on its own.
    const auto half = messages[3].size() / 2;
    // The first fragment is not final. The second is a final continuation, so together they make
    // one message.
    pieces.push_back(RawFrameServer::frame(messages[3].substr(0, half), false));
    pieces.push_back(RawFrameServer::frame(messages[3].substr(half), true, true));
    // A message cut inside its header, and the next one's start in the same piece.
    const auto fourth = RawFrameServer::frame(messages[4]);
    const auto fifth = RawFrameServer::frame(messages[5]);
    // The fourth message is split after its first header byte, and its remainder travels with the
    // first three bytes of the fifth.
    pieces.push_back(fourth.substr(0, 1));
    pieces.push_back(fourth.substr(1) + fifth.substr(0, 3));
    pieces.push_back(fifth.substr(3));
    // A message byte by byte for its first bytes, then the rest with the last one.
    const auto sixth = RawFrameServer::frame(messages[6]);
    // The sixth message is sent one byte per write for its first six bytes, then the rest goes
    // with the whole seventh.
    for (std::size_t i = 0; i < 6; ++i)
        pieces.push_back(sixth.substr(i, 1));
    pieces.push_back(sixth.substr(6) + RawFrameServer::frame(messages[7]));

    RawFrameServer service;
    Leap::Controller leap;
    RecordingListener seen;
    Leap::LiveFrameSource::Options options;
    options.address = service.getAddress();
    auto owned = std::make_unique<Leap::LiveFrameSource>(options);
    auto& source = *owned;
    leap.addListener(seen);
    // serve blocks in accept and then waits for the client, so it runs on its own thread while the
    // controller connects.
    std::thread serving([&] { service.serve(pieces); });
    leap.setFrameSource(std::move(owned));
    // join returns only once the client has answered the close frame and closed.
    serving.join(); // the client answered the close frame and went

    ASSERT_TRUE(seen.waitFor(Kind::disconnect, 1));
    EXPECT_EQ(source.getFrameCount(), 8);
    EXPECT_EQ(source.getDroppedMessageCount(), 0);
    std::vector<std::int64_t> ids;
    for (const auto& entry : seen.entries())
        if (entry.kind == Kind::frame && entry.id != 0)
            ids.push_back(entry.id);
    ASSERT_GE(ids.size(), 8u);
    for (std::size_t i = 1; i < 8; ++i)
        EXPECT_LT(ids[i - 1], ids[i]) << "frames out of order at " << i;
    leap.removeListener(seen);
    leap.stopFrameSource();
}
