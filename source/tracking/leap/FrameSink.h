#pragma once

#include "tracking/leap/FrameData.h"

namespace Leap
{

/** Where a FrameSource delivers what it sees. Called only from the thread that
    runs the source. */
class FrameSink
{
public:
    virtual ~FrameSink() = default;

    virtual void sourceConnected() = 0;
    virtual void sourceDisconnected() = 0;
    /** A new frame. The sink takes it over and may change it before publishing. */
    virtual void frameArrived(std::shared_ptr<FrameData> frame) = 0;
    /** The source's answer to FrameSource::wake(). */
    virtual void sourceWoken() {}
};

} // namespace Leap
