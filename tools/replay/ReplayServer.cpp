#include "ReplayServer.h"

#include "LoopbackTrackingServer.h"

#include "tracking/leap/Recording.h"

#include <chrono>
#include <thread>

namespace korvana
{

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
    while (interrupt == nullptr || !interrupt->load())
    {
        const int connections = server.getConnectionCount();
        if (connections > served)
        {
            // A new client hears the service open and then the recording from its start.
            served = connections;
            server.discardQueued();
            server.send(LoopbackTrackingServer::versionMessage());
            server.send(LoopbackTrackingServer::deviceEvent(true, true));
            server.sendFrames(frames, true);
        }
        else if (options.loop && server.hasClient() && server.getQueuedCount() == 0)
        {
            server.sendFrames(frames, true);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    err << "korvana-replay: stopped serving after " << served
        << (served == 1 ? " connection\n" : " connections\n");
    return 0;
}

} // namespace korvana
