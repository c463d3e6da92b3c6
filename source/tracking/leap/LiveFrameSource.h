#pragma once

#include "tracking/leap/FrameSource.h"
#include "tracking/leap/LiveAddress.h"
#include "tracking/leap/LiveStatus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Leap
{

/** Frames from the tracking service running on this machine: a WebSocket client
    of its JSON frame stream (protocol version 6), in either of its dialects (the
    classic service or the WebSocket bridge of the current one, see
    ServiceDialect).

    All I/O runs on the controller's thread inside run(), driven by one I/O context
    and never blocking any other thread: stop() wakes it from anywhere. After each
    connection the source sends the ServiceRequests, each in a message of its
    own. It follows the service's device events: the controller counts as
    connected while any device is attached and streaming, or, on a connection
    that sends no device events, once frames arrive. Connections that fail or are
    lost (with or without a close frame) are tried again until stop(), after
    waits that grow from firstRetryMs to longestRetryMs (RetryBackoff) and start
    over once a connection delivers frames. getStatus() tells what happened, in
    terms a person can act on.

    Every message is read on its own; malformed, unknown and oversized messages
    (more than maxMessageBytes) are dropped and counted, and later messages are
    read as if they had never been there. A frame with a value JSON has no word
    for (nan, -nan or undefined, as the bridge may print) is such a message.

    Frames of a connection to the classic service keep its gestures; frames of a
    connection to the bridge have none and the controller recognises them. The
    source takes no configuration: over the WebSocket the service keeps its own
    gesture settings, and so the built-in recognition keeps the same.

    When the connection is lost, the device detaches or the source stops, the
    last thing delivered before the disconnect is one frame without hands whose
    timestamp lies well past the trackers' loss window, so that every tracked
    hand is lost the normal way and every input it holds is released. What the
    messages mean is LiveSession's part; this class does the network. */
class LiveFrameSource : public FrameSource
{
public:
    struct Options
    {
        std::string address = LiveAddress::defaultAddress;
        std::size_t maxMessageBytes = 1u << 20;
        /** The first wait before trying again, and the longest. */
        int firstRetryMs = 250;
        int longestRetryMs = 3000;
        /** Time allowed for connecting and for the WebSocket handshake. */
        int connectTimeoutMs = 2000;
    };

    explicit LiveFrameSource(Options options);
    ~LiveFrameSource() override;

    /** False when the address could not be read; run() then returns at once. */
    bool isAddressValid() const noexcept;
    const std::string& getAddressError() const noexcept;

    void run(FrameSink& sink) override;
    void stop() override;
    void wake() override;
    bool providesGestures() const override { return true; }
    bool acceptsConfiguration() const override { return false; }

    // Counters, readable from any thread.
    std::int64_t getConnectionCount() const noexcept;
    std::int64_t getFrameCount() const noexcept;
    std::int64_t getDroppedMessageCount() const noexcept;
    /** Frames that arrived while the service reported no streaming device. */
    std::int64_t getIgnoredFrameCount() const noexcept;
    /** The version the service announced on the current or last connection. */
    std::string getServiceVersion() const;
    /** The dialect of the current or last connection. */
    ServiceDialect getDialect() const noexcept;
    /** How the connection stands; any thread. */
    LiveStatus getStatus() const;
    /** getStatus() for a reader that may outlive the source (which then answers
        as if nothing had been tried). */
    std::function<LiveStatus()> statusReader() const;

private:
    class Impl;
    std::shared_ptr<Impl> impl;

    LiveFrameSource(const LiveFrameSource&) = delete;
    LiveFrameSource& operator=(const LiveFrameSource&) = delete;
};

} // namespace Leap
