#pragma once

#include "tracking/leap/Config.h"
#include "tracking/leap/FrameSource.h"
#include "tracking/leap/LiveAddress.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Leap
{

/** Frames from the tracking service running on this machine: a WebSocket client
    of its JSON frame stream (protocol version 6).

    All I/O runs on the controller's thread inside run(), driven by one I/O context
    and never blocking any other thread: stop() wakes it from anywhere. After each
    connection the source asks for background frames, focus and gestures. It
    follows the service's device events: the controller counts as connected while
    any device is attached and streaming, or, on a connection that sends no device
    events, once frames arrive. A lost connection is retried every
    reconnectIntervalMs until stop().

    Every message is read on its own; malformed, unknown and oversized messages
    (more than maxMessageBytes) are dropped and counted, and later messages are
    read as if they had never been there.

    Frames that carry the service's gestures keep them; frames without a gestures
    key (as from the newer trackers' bridge) get gestures from the built-in
    recognition here, with the thresholds of the given Config. The source
    therefore always reports that it provides gestures; the controller still keeps
    only the enabled types.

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
        int reconnectIntervalMs = 500;
        /** Time allowed for connecting and for the WebSocket handshake. */
        int connectTimeoutMs = 2000;
        /** The thresholds of the built-in recognition; share the controller's. */
        Config config;
    };

    explicit LiveFrameSource(Options options);
    ~LiveFrameSource() override;

    /** False when the address could not be read; run() then returns at once. */
    bool isAddressValid() const noexcept;
    const std::string& getAddressError() const noexcept;

    void run(FrameSink& sink) override;
    void stop() override;
    bool providesGestures() const override { return true; }

    // Counters, readable from any thread.
    std::int64_t getConnectionCount() const noexcept;
    std::int64_t getFrameCount() const noexcept;
    std::int64_t getDroppedMessageCount() const noexcept;
    /** Frames that arrived while the service reported no streaming device. */
    std::int64_t getIgnoredFrameCount() const noexcept;
    /** The version the service announced on the current or last connection. */
    std::string getServiceVersion() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl;

    LiveFrameSource(const LiveFrameSource&) = delete;
    LiveFrameSource& operator=(const LiveFrameSource&) = delete;
};

} // namespace Leap
