#pragma once

#include "tracking/leap/FrameSink.h"
#include "tracking/leap/LiveMessageReader.h"
#include "tracking/leap/ServiceDialect.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace Leap
{

/** What the live frame source makes of the tracking service's messages, apart
    from the network: frames go to the sink, device events and the first frames
    decide whether the sink hears connected, and losing the connection or the
    last streaming device ends with one frame without hands, stamped
    releaseFrameGap past the last frame, so that every tracked hand is lost the
    normal way and every input it holds is released.

    It also tells the service's dialect (DialectDetector) and marks every frame of
    a connection alike: hasGestures is set on all of them when the service
    recognises gestures itself (the classic service), and on none when it does
    not (the WebSocket bridge), so that the controller recognises them.

    Runs on the thread that reads the messages; the counters, the dialect and the
    service version may be read from any thread. */
class LiveSession
{
public:
    /** How far past the last frame the hand-releasing frame is stamped, in
        microseconds; far beyond any tracker's loss window. */
    static constexpr std::int64_t releaseFrameGap = 1000000;

    LiveSession();

    /** Where frames and connection changes go; null while nothing listens. */
    void setSink(FrameSink* target) noexcept { sink = target; }

    /** A new connection: devices, version and dialect start afresh. */
    void beginConnection();
    /** Reads one whole message. */
    void handleMessage(std::string_view message);
    /** Counts a message dropped unread (too large). */
    void countDroppedMessage() noexcept { ++dropped; }
    /** Tells the sink of a change; connected to not first lets the hands go. */
    void setConnected(bool isConnected);

    std::int64_t getFrameCount() const noexcept { return frames.load(); }
    /** Messages dropped: unreadable (not JSON, such as a frame with nan or
        undefined in it), refused as no message of the protocol, or too large. */
    std::int64_t getDroppedMessageCount() const noexcept { return dropped.load(); }
    std::int64_t getIgnoredFrameCount() const noexcept { return ignored.load(); }
    std::string getServiceVersion() const;
    ServiceDialect getDialect() const noexcept { return dialect.load(); }
    /** Whether this connection's service has a device attached and streaming, as
        far as it says (true for a service that reports no devices). */
    bool isDeviceStreaming() const noexcept { return deviceStreaming.load(); }
    /** Device events read on this connection. */
    std::int64_t getDeviceEventCount() const noexcept { return deviceEvents.load(); }

    const LiveMessageReader& getReader() const noexcept { return reader; }

private:
    void deliver(std::shared_ptr<FrameData> frame);
    void deliverReleaseFrame();

    FrameSink* sink = nullptr;
    LiveMessageReader reader;
    DialectDetector detector;
    bool reportedConnected = false;
    bool haveFrame = false;
    std::int64_t lastFrameId = 0;
    std::int64_t lastTimestamp = 0;

    std::atomic<std::int64_t> frames{0}, dropped{0}, ignored{0}, deviceEvents{0};
    std::atomic<ServiceDialect> dialect{ServiceDialect::unknown};
    std::atomic<bool> deviceStreaming{true};
    mutable std::mutex versionLock;
    std::string version;

    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;
};

} // namespace Leap
