#include "ReplayServer.h"

#include "BridgeFrameWriter.h"
#include "LoopbackTrackingServer.h"

#include "tracking/leap/Recording.h"

#include <simdjson.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace korvana
{

namespace
{
using Frames = std::vector<LoopbackTrackingServer::RecordedFrame>;

/** The frames of the next round of a loop: a real service's clock and frame ids
    only go forward, so each round continues where the last one ended instead of
    starting the clock over (which trackers rightly take for a restarted service). */
Frames nextRound(const Frames& frames, int round)
{
    if (round == 0 || frames.empty())
        return frames;

    const auto first = frames.front().timestamp;
    const auto span = frames.back().timestamp - first;
    const auto interval = frames.size() > 1 ? span / std::int64_t(frames.size() - 1) : 10000;
    const auto timeShift = (span + interval) * round;
    const auto idShift = juce::int64(frames.size()) * round;

    Frames shifted;
    shifted.reserve(frames.size());
    for (const auto& frame : frames)
    {
        auto parsed = juce::JSON::parse(juce::String(frame.json));
        if (auto* object = parsed.getDynamicObject())
        {
            object->setProperty("timestamp", juce::int64(frame.timestamp + timeShift));
            object->setProperty("id", juce::int64(object->getProperty("id")) + idShift);
        }
        shifted.push_back(
            {juce::JSON::toString(parsed, true).toStdString(), frame.timestamp + timeShift});
    }
    return shifted;
}

/** The frames as the bridge writes them. */
Frames inBridgeForm(const Frames& frames)
{
    Frames written;
    written.reserve(frames.size());
    simdjson::dom::parser parser;
    for (const auto& frame : frames)
    {
        simdjson::dom::element element;
        if (parser.parse(frame.json).get(element) != simdjson::SUCCESS)
            continue;
        written.push_back({BridgeFrameWriter::write(element), frame.timestamp});
    }
    return written;
}

/** A classic frame with an empty gestures list, as the service sends it to a
    client that has not asked for gestures. */
void emptyGestures(std::string& json)
{
    if (json.find("\"gestures\"") == std::string::npos)
        return;
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    if (parser.parse(json).get(object) != simdjson::SUCCESS)
        return;
    std::string out = "{";
    bool first = true;
    for (auto field : object)
    {
        out += first ? "\"" : ",\"";
        first = false;
        out += std::string(field.key) + "\":";
        out += field.key == "gestures" ? std::string("[]") : simdjson::minify(field.value);
    }
    json = out + "}";
}

/** The WebSocket bridge compares client messages with these, whole. */
bool isBridgeRequest(const std::string& message)
{
    for (const char* known : {R"({"focused":true})", R"({"focused":false})",
                              R"({"background":true})", R"({"background":false})"})
        if (message == known)
            return true;
    return message.rfind(R"({"optimizeHMD":)", 0) == 0 ||
           message.rfind(R"({"optimizeScreentop":)", 0) == 0;
}
} // namespace

int ReplayServer::run(const ReplayOptions& options, std::ostream& err,
                      const std::atomic<bool>* interrupt)
{
    const auto fail = [&err](const std::string& message, int code = 1)
    {
        err << "korvana-replay: " << message << '\n';
        return code;
    };
    const bool bridge = options.dialect == ReplayOptions::Dialect::bridge;

    std::string error;
    const auto recording = Leap::Recording::load(options.recording, error);
    if (recording == nullptr)
        return fail("cannot read the recording " + options.recording + ": " + error);
    if (recording->isPacked())
        return fail("--serve: " + options.recording +
                    " is in the packed layout, not in frames as the service sends them");
    const auto frames =
        LoopbackTrackingServer::loadRecording(options.recording, options.ignoreRecordedGestures);
    if (frames.empty())
        return fail("--serve: " + options.recording + " holds no frames to serve");

    LoopbackTrackingServer server(options.servePort);
    if (!server.isListening())
        return fail("--serve: cannot listen on 127.0.0.1:" + std::to_string(options.servePort) +
                    " (is the port in use?)");

    // What the clients ask for, seen on the server's thread.
    std::atomic<int> gesturesAskedOn{0}; // the connection that asked for gestures
    std::atomic<int> heardFrom{0};       // the last connection that sent anything
    std::atomic<std::size_t> longestRequest{0};
    std::atomic<int> strangeRequests{0};
    if (bridge)
    {
        server.setServedPath("/v6.json");
        server.setMessageLimit(32);
        server.setReceiveObserver(
            [&](const std::string& message)
            {
                heardFrom = server.getConnectionCount();
                if (message.size() > longestRequest)
                    longestRequest = message.size();
                if (!isBridgeRequest(message))
                    ++strangeRequests; // the bridge ignores it
            });
    }
    else
    {
        server.setReceiveObserver(
            [&](const std::string& message)
            {
                heardFrom = server.getConnectionCount();
                if (message == R"({"enableGestures":true})")
                    gesturesAskedOn = server.getConnectionCount();
            });
        server.setWriteTransform(
            [&](std::string& message)
            {
                if (gesturesAskedOn.load() != server.getConnectionCount())
                    emptyGestures(message);
            });
    }

    err << "korvana-replay: serving " << options.recording << " on " << server.getAddress()
        << (bridge ? " as the WebSocket bridge" : " as the classic service")
        << (options.loop ? ", in a loop" : "") << "; stop with Ctrl+C\n";
    err.flush();

    const Frames firstRound = bridge ? inBridgeForm(frames) : frames;
    int served = 0;
    int round = 0;
    // A client's recording starts once it has said what it wants (the classic
    // service's gestures, the bridge's anything), or after half a second, so that
    // the first frames do not race its requests.
    bool waiting = false;
    auto startBy = std::chrono::steady_clock::now();
    while (interrupt == nullptr || !interrupt->load())
    {
        if (server.hasCrashed())
            return fail("a client sent a message of " + std::to_string(longestRequest.load()) +
                            " bytes: the WebSocket bridge takes at most 31 and would have "
                            "crashed",
                        3);
        const int connections = server.getConnectionCount();
        if (connections > served)
        {
            // A new client hears the service open and then the recording from its start.
            // Whatever was meant for the client before is dropped by the server.
            served = connections;
            if (bridge)
                server.send(BridgeFrameWriter::versionMessage(), {}, served);
            else
            {
                server.send(LoopbackTrackingServer::versionMessage(), {}, served);
                server.send(LoopbackTrackingServer::deviceEvent(true, true), {}, served);
            }
            round = 0;
            waiting = true;
            startBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        }
        else if (waiting)
        {
            const bool asked =
                bridge ? heardFrom.load() == served : gesturesAskedOn.load() == served;
            if (asked || std::chrono::steady_clock::now() >= startBy)
            {
                waiting = false;
                server.sendFrames(firstRound, true, served);
            }
        }
        else if (options.loop && server.hasClient() && server.getQueuedCount() == 0)
        {
            const auto next = nextRound(frames, ++round);
            server.sendFrames(bridge ? inBridgeForm(next) : next, true, served);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    err << "korvana-replay: stopped serving after " << served
        << (served == 1 ? " connection" : " connections");
    if (bridge)
        err << ", " << server.getWrongPathCount() << " dropped for asking for another path, "
            << strangeRequests.load() << " requests the bridge ignores";
    err << '\n';
    return 0;
}

} // namespace korvana
