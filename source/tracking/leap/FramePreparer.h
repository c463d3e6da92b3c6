#pragma once

#include "tracking/leap/Frame.h"
#include "tracking/leap/GestureRecogniser.h"
#include "tracking/leap/TimeVisibleTracker.h"

namespace Leap
{

/** Turns the records a source delivers into a published frame: time visible,
    stabilised positions, and gestures (the source's own, filtered to the enabled
    types, or recognised here). The controller runs one on its thread; replays
    and benchmarks can run one directly. */
class FramePreparer
{
public:
    explicit FramePreparer(Config config = {});

    /** Bit 1 << Gesture::Type for every enabled type; none by default. */
    void setEnabledTypes(unsigned typeMask) noexcept;
    unsigned enabledTypes() const noexcept { return enabledMask; }

    /** sourceGestures: keep the frame's own gestures (true) or recognise them. */
    Frame prepare(std::shared_ptr<FrameData> frame, bool sourceGestures);
    void reset();

private:
    TimeVisibleTracker timeVisible;
    GestureRecogniser recogniser;
    unsigned enabledMask = 0;
};

} // namespace Leap
