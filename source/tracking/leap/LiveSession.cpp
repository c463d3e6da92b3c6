/*
 * Routes each message by the kind the reader gives it. Frames pass through deliver(), which holds
 * them back while no device streams, marks their gestures by the detected dialect and hands them
 * to the sink. Connection changes go through setConnected(), which tells the sink only on a
 * change; a disconnect is preceded by a frame without hands. beginConnection() resets the
 * per-connection state. The frame, drop and ignore counters run across connections, and the
 * atomics and versionLock serve readers on other threads.
 */
#include "tracking/leap/LiveSession.h"

#include "tracking/leap/FrameTime.h"

namespace Leap
{

LiveSession::LiveSession() = default;

void LiveSession::beginConnection()
{
    reader.reset();
    detector.reset();
    dialect = ServiceDialect::unknown;
    // Starts true, because a service that never sends device events is treated as streaming.
    deviceStreaming = true;
    deviceEvents = 0;
    std::lock_guard<std::mutex> l(versionLock);
    version.clear();
}

std::string LiveSession::getServiceVersion() const
{
    std::lock_guard<std::mutex> l(versionLock);
    return version;
}

void LiveSession::handleMessage(std::string_view message)
{
    // A fresh record for every message, since a delivered frame is handed to the sink by shared
    // pointer.
    auto frame = std::make_shared<FrameData>();
    switch (reader.read(message, *frame))
    {
    case LiveMessageReader::Kind::frame:
        // The dialect is stored after each message so that other threads see it as soon as it
        // changes.
        detector.frame(frame->hasGestures && !frame->gestures.empty());
        dialect = detector.dialect();
        deliver(std::move(frame));
        break;
    case LiveMessageReader::Kind::deviceEvent:
        detector.deviceEvent();
        dialect = detector.dialect();
        ++deviceEvents;
        deviceStreaming = reader.isAnyDeviceStreaming();
        // Detaching the last streaming device reports disconnected, which first delivers the
        // hand-releasing frame.
        setConnected(reader.isAnyDeviceStreaming());
        break;
    case LiveMessageReader::Kind::version:
    {
        detector.versionMessage(!reader.getServiceVersion().empty());
        dialect = detector.dialect();
        std::lock_guard<std::mutex> l(versionLock);
        version = reader.getServiceVersion();
        break;
    }
    case LiveMessageReader::Kind::refused:
        ++dropped;
        break;
    }
}

void LiveSession::deliver(std::shared_ptr<FrameData> frame)
{
    // Frames are held back only when this connection has sent device events and none streams.
    // Otherwise the first frame itself marks the connection connected.
    if (reader.hasDeviceEvents() && !reader.isAnyDeviceStreaming())
    {
        ++ignored;
        return;
    }
    // Done before frameArrived(), so the sink hears connected before the first frame.
    setConnected(true);
    // Every frame of the connection alike: the service's gestures (none in this
    // one, if it lacks the key) or none at all, to be recognised.
    frame->hasGestures = detector.providesGestures();
    if (!frame->hasGestures)
        frame->gestures.clear();
    haveFrame = true;
    lastFrameId = frame->id;
    lastTimestamp = frame->timestamp;
    ++frames;
    if (sink != nullptr)
        sink->frameArrived(std::move(frame));
}

void LiveSession::setConnected(bool isConnected)
{
    // A change made while no sink is set is not remembered, and is reported only if it is set
    // again later.
    if (isConnected == reportedConnected || sink == nullptr)
        return;
    reportedConnected = isConnected;
    if (isConnected)
        return sink->sourceConnected();
    // The release frame must reach the sink before sourceDisconnected(), or held inputs would not
    // be let go.
    deliverReleaseFrame();
    sink->sourceDisconnected();
}

void LiveSession::deliverReleaseFrame()
{
    // Sends nothing unless a frame was delivered since the last release. Clearing haveFrame stops
    // a second disconnect from sending another. Example: a last frame with id 41 at time T gives
    // id 42 at T plus 1000000 µs.
    if (!haveFrame)
        return;
    haveFrame = false;
    auto frame = std::make_shared<FrameData>();
    frame->id = FrameTime::add(lastFrameId, 1);
    frame->timestamp = FrameTime::add(lastTimestamp, releaseFrameGap);
    // Marked like the connection's frames, so that gestures the controller was
    // recognising end here too.
    frame->hasGestures = detector.providesGestures();
    sink->frameArrived(std::move(frame));
}

} // namespace Leap
