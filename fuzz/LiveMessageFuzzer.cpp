// Feeds a sequence of the tracking service's messages, one a line, to the live
// source's message handling, as a peer on the service's port could send them.
// An empty line stands for a lost connection and a new one. Every frame
// delivered goes through preparation and both hand trackers; the frame that lets
// the hands go must come after the last one, and the devices kept stay few.

#include "FuzzTracking.h"

#include "tracking/leap/LiveSession.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{
using korvana::fuzz::require;

/** Checks each frame as it arrives, before the pipeline prepares it. */
class CheckingSink final : public Leap::FrameSink
{
public:
    void sourceConnected() override
    {
        require(!connected);
        connected = true;
        pipeline.sourceConnected();
    }

    void sourceDisconnected() override
    {
        require(connected);
        connected = false;
        pipeline.sourceDisconnected();
    }

    void frameArrived(std::shared_ptr<Leap::FrameData> frame) override
    {
        require(connected);
        if (frame->hands.empty() && frame->pointables.empty() && seenFrame &&
            frame->id == Leap::FrameTime::add(lastId, 1) &&
            frame->timestamp ==
                Leap::FrameTime::add(lastTimestamp, Leap::LiveSession::releaseFrameGap))
        {
            seenFrame = false; // the frame that lets the hands go
        }
        else
        {
            korvana::fuzz::checkRecords(*frame);
            seenFrame = true;
            lastId = frame->id;
            lastTimestamp = frame->timestamp;
        }
        pipeline.frameArrived(std::move(frame));
    }

private:
    korvana::fuzz::TrackingPipeline pipeline;
    bool connected = false, seenFrame = false;
    std::int64_t lastId = 0, lastTimestamp = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    CheckingSink sink;
    // Built once; every input starts a new connection and ends it, which leaves
    // the session as it began.
    static Leap::LiveSession session;
    session.setSink(&sink);
    session.beginConnection();
    while (!rest.empty())
    {
        const auto end = rest.find('\n');
        const auto message = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (message.empty())
        {
            session.setConnected(false);
            session.beginConnection();
            continue;
        }
        session.handleMessage(message);
        require(session.getReader().getDeviceCount() <= Leap::LiveMessageReader::maxDevices);
    }
    session.setConnected(false);
    session.setSink(nullptr);
    return 0;
}
