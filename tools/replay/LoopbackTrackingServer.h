#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvana
{

/** A stand-in for the tracking service on 127.0.0.1, for korvana-replay --serve,
    tests and benchmarks: a WebSocket server speaking the service's JSON protocol.

    Everything sent goes through one ordered outbox, worked off on the server's
    own thread ("Loopback service") to whichever client is connected; messages
    wait while no client is. Besides messages the outbox takes faults: dropping
    the connection, restarting the service (it stops listening and listens again
    on the same port). Only ever listens on the loopback interface. */
class LoopbackTrackingServer
{
public:
    /** One recorded frame as the service sends it. */
    struct RecordedFrame
    {
        std::string json;
        std::int64_t timestamp = 0;
    };

    /** Reads the frames of a recording file with whole frames (not the packed
        layout); withoutGestures drops each frame's gestures key, as the newer
        trackers' bridge sends none. Empty on failure. */
    static std::vector<RecordedFrame> loadRecording(const std::string& path,
                                                    bool withoutGestures = false);
    /** The classic service's opening, with its serviceVersion(). */
    static std::string versionMessage();
    static std::string serviceVersion();
    static std::string deviceEvent(bool attached, bool streaming, int id = 1);

    /** Listens on 127.0.0.1 at the port, or at a free one for 0. */
    explicit LoopbackTrackingServer(int port = 0);
    ~LoopbackTrackingServer();

    /** False when the port could not be had (in use, or not allowed). */
    bool isListening() const;
    /** ws://127.0.0.1:PORT/v6.json */
    std::string getAddress() const;
    int getPort() const;

    /** Queues a message, written after the delay once the messages before it are.
        With forConnection (the count of connections when it was meant, see
        getConnectionCount) the message is for that client only and is dropped once
        another one has connected; with 0 it goes to whichever client is there. */
    void send(std::string message, std::chrono::microseconds delay = std::chrono::microseconds(0),
              int forConnection = 0);
    /** Queues frames; at the recorded pace each waits for its timestamp's distance
        to the one before, otherwise they go out back to back. */
    void sendFrames(const std::vector<RecordedFrame>& frames, bool recordedPace,
                    int forConnection = 0);
    /** Queues an abrupt loss of the current connection. */
    void dropConnection();
    /** Queues a restart: every connection is closed and the port reopened. */
    void restart();
    /** Drops what is queued and not yet being written. */
    void discardQueued();
    /** True while a client is connected. */
    bool hasClient() const;
    /** Messages and faults queued and not yet done. */
    int getQueuedCount() const;

    /** Waits until the outbox is empty; false on timeout. */
    bool waitUntilSent(int timeoutMs = 10000);
    /** Waits until at least count connections were accepted; false on timeout. */
    bool waitForConnections(int count, int timeoutMs = 10000);
    int getConnectionCount() const;
    /** Waits until the clients have sent at least count messages in all. */
    bool waitForReceived(std::size_t count, int timeoutMs = 10000);
    std::vector<std::string> getReceived() const;

    /** Called on the server thread just before each message is written. */
    void setWriteObserver(std::function<void(const std::string&)> observer);
    /** Called on the server thread just before each message is written, and may
        change it (a service that leaves out what the client has not asked for). */
    void setWriteTransform(std::function<void(std::string&)> transform);
    /** Called on the server thread for each message a client sends. */
    void setReceiveObserver(std::function<void(const std::string&)> observer);

    /** Serves the WebSocket at this path only (any query allowed): a client that
        asks for another one gets the upgrade and then loses the connection,
        without a close frame, as the WebSocket bridge does. Empty: any path. */
    void setServedPath(std::string path);
    /** Connections dropped for asking for another path. */
    int getWrongPathCount() const;

    /** A client message of this many bytes or more brings the service down, as
        it does the WebSocket bridge: every connection is dropped and nothing
        listens any more. 0: no limit. */
    void setMessageLimit(std::size_t bytes);
    bool hasCrashed() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace korvana
