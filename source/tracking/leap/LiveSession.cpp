#include "tracking/leap/LiveSession.h"

#include "tracking/leap/FrameTime.h"

namespace Leap
{

LiveSession::LiveSession(const Config& config)
    : recogniser(config)
{
}

void LiveSession::beginConnection()
{
    reader.reset();
    recogniser.reset();
}

std::string LiveSession::getServiceVersion() const
{
    std::lock_guard<std::mutex> l(versionLock);
    return version;
}

void LiveSession::handleMessage(std::string_view message)
{
    auto frame = std::make_shared<FrameData>();
    switch (reader.read(message, *frame))
    {
    case LiveMessageReader::Kind::frame:
        deliver(std::move(frame));
        break;
    case LiveMessageReader::Kind::deviceEvent:
        setConnected(reader.isAnyDeviceStreaming());
        break;
    case LiveMessageReader::Kind::version:
    {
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
    if (reader.hasDeviceEvents() && !reader.isAnyDeviceStreaming())
    {
        ++ignored;
        return;
    }
    setConnected(true);
    if (!frame->hasGestures)
    {
        frame->gestures.clear();
        recogniser.process(*frame);
        frame->hasGestures = true;
    }
    haveFrame = true;
    lastFrameId = frame->id;
    lastTimestamp = frame->timestamp;
    ++frames;
    if (sink != nullptr)
        sink->frameArrived(std::move(frame));
}

void LiveSession::setConnected(bool isConnected)
{
    if (isConnected == reportedConnected || sink == nullptr)
        return;
    reportedConnected = isConnected;
    if (isConnected)
        return sink->sourceConnected();
    deliverReleaseFrame();
    sink->sourceDisconnected();
}

void LiveSession::deliverReleaseFrame()
{
    if (!haveFrame)
        return;
    haveFrame = false;
    auto frame = std::make_shared<FrameData>();
    frame->id = FrameTime::add(lastFrameId, 1);
    frame->timestamp = FrameTime::add(lastTimestamp, releaseFrameGap);
    recogniser.process(*frame); // ends gestures still in progress
    frame->hasGestures = true;
    sink->frameArrived(std::move(frame));
}

} // namespace Leap
