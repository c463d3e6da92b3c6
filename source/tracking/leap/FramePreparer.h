#pragma once

#include "tracking/leap/Frame.h"
#include "tracking/leap/GestureRecogniser.h"
#include "tracking/leap/GestureSource.h"
#include "tracking/leap/MotionEstimator.h"
#include "tracking/leap/TimeVisibleTracker.h"

namespace Leap
{

/** Turns the records a source delivers into a published frame: time visible,
    velocities and stabilised positions where the source sends none, and the
    gestures (the service's own, filtered to the enabled types, or recognised
    here, as the gesture recognition choice says). The controller runs one on
    its thread; replays and benchmarks can run one directly. */
class FramePreparer
{
public:
    explicit FramePreparer(Config config = {});

    /** Bit 1 << Gesture::Type for every enabled type; none by default. */
    void setEnabledTypes(unsigned typeMask) noexcept;
    unsigned enabledTypes() const noexcept { return enabledMask; }

    void setGestureRecognition(GestureRecognition choice) noexcept { recognition = choice; }
    GestureRecognition getGestureRecognition() const noexcept { return recognition; }

    /** sourceGestures: whether the source may deliver gestures of its own; a frame
        then has them when its hasGestures is set. */
    Frame prepare(std::shared_ptr<FrameData> frame, bool sourceGestures);
    void reset();

    /** Where the gestures of the last prepared frame came from. */
    GestureOrigin lastOrigin() const noexcept { return origin; }

private:
    TimeVisibleTracker timeVisible;
    MotionEstimator motion;
    GestureRecogniser recogniser;
    unsigned enabledMask = 0;
    GestureRecognition recognition = GestureRecognition::automatic;
    GestureOrigin origin = GestureOrigin::unknown;
};

} // namespace Leap
