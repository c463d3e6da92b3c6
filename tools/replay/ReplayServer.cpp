#include "ReplayServer.h"

#include "LoopbackTrackingServer.h"

#include "tracking/leap/Recording.h"

#include <chrono>
#include <thread>

namespace korvana
{

namespace
{
/** The frames of the next round of a loop: a real service's clock and frame ids
    only go forward, so each round continues where the last one ended instead of
    starting the clock over (which trackers rightly take for a restarted service). */
std::vector<LoopbackTrackingServer::RecordedFrame>
nextRound(const std::vector<LoopbackTrackingServer::RecordedFrame>& frames, int round)
{
    if (round == 0 || frames.empty())
        return frames;

    const auto first = frames.front().timestamp;
    const auto span = frames.back().timestamp - first;
    const auto interval = frames.size() > 1 ? span / std::int64_t(frames.size() - 1) : 10000;
    const auto timeShift = (span + interval) * round;
    const auto idShift = juce::int64(frames.size()) * round;

    std::vector<LoopbackTrackingServer::RecordedFrame> shifted;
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
} // namespace

int ReplayServer::run(const ReplayOptions& options, std::ostream& err,
                      const std::atomic<bool>* interrupt)
{
    const auto fail = [&err](const std::string& message)
    {
        err << "korvana-replay: " << message << '\n';
        return 1;
    };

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
    err << "korvana-replay: serving " << options.recording << " on " << server.getAddress()
        << (options.loop ? ", in a loop" : "") << "; stop with Ctrl+C\n";
    err.flush();

    int served = 0;
    int round = 0;
    while (interrupt == nullptr || !interrupt->load())
    {
        const int connections = server.getConnectionCount();
        if (connections > served)
        {
            // A new client hears the service open and then the recording from its start.
            // Whatever was meant for the client before is dropped by the server.
            served = connections;
            server.send(LoopbackTrackingServer::versionMessage(), {}, served);
            server.send(LoopbackTrackingServer::deviceEvent(true, true), {}, served);
            round = 0;
            server.sendFrames(frames, true, served);
        }
        else if (options.loop && server.hasClient() && server.getQueuedCount() == 0)
        {
            server.sendFrames(nextRound(frames, ++round), true, served);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    err << "korvana-replay: stopped serving after " << served
        << (served == 1 ? " connection\n" : " connections\n");
    return 0;
}

} // namespace korvana
