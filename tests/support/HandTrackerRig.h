#pragma once

#include "RecordingProcessor.h"
#include "gestures/GestureCode.h"
#include "gestures/GestureQueue.h"
#include "tracking/HandTracker.h"
#include "tracking/TrackingOptions.h"
#include "tracking/leap/FrameBuilder.h"

#include <algorithm>
#include <vector>

namespace korvana::test
{

/** Two hand trackers over a queue whose events a test drains by hand: no
    controller and no worker thread, so every step is deterministic. */
struct HandTrackerRig
{
    GestureQueue queue;
    RecordingProcessor processor;
    TrackingOptions options;
    HandTracker left{queue, options, 1};
    HandTracker right{queue, options, 2};
    Leap::FrameBuilder builder;
    std::size_t consumed = 0;

    HandTrackerRig()
    {
        queue.addProcessor(&processor);
        left.setOther(&right);
        right.setOther(&left);
        queue.dispatch(); // leaves the reader idle, so that the first flush hands over
    }

    /** Both trackers, left first, on one frame. */
    void feed(const Leap::Frame& frame)
    {
        left.processFrame(frame);
        right.processFrame(frame);
    }

    /** Builds the builder's next frame and feeds it. */
    Leap::Frame step()
    {
        auto frame = builder.build();
        feed(frame);
        return frame;
    }

    /** The pairs delivered since the last call. */
    std::vector<ProcessorCall> drain()
    {
        queue.flush();
        queue.dispatch();
        const auto all = processor.pairs();
        std::vector<ProcessorCall> fresh(all.begin() + static_cast<std::ptrdiff_t>(consumed),
                                         all.end());
        consumed = all.size();
        return fresh;
    }
};

inline int countCode(const std::vector<ProcessorCall>& pairs, GestureCode code, float value)
{
    return static_cast<int>(std::count(pairs.begin(), pairs.end(), pair(code, value)));
}

inline bool hasCode(const std::vector<ProcessorCall>& pairs, GestureCode code, float value)
{
    return countCode(pairs, code, value) > 0;
}

/** The pairs of one category. */
inline std::vector<ProcessorCall> ofCategory(const std::vector<ProcessorCall>& pairs, int category)
{
    std::vector<ProcessorCall> result;
    for (const auto& p : pairs)
        if (gestureCategory(p.code) == category)
            result.push_back(p);
    return result;
}

} // namespace korvana::test

namespace korvana::test
{

/** Puts the right tracker's hand 9 into steering mode: claimed in steering
    stabilisation and held still until it is stable. Frames are 1 ms apart. */
inline void enterSteering(HandTrackerRig& rig, Leap::Vector palm = {40.0f, 200.0f, 0.0f},
                          int fingerCount = 4)
{
    auto tuning = rig.right.getTuning();
    tuning.defaultToTriggerMode = false;
    rig.right.setTuning(tuning);
    rig.builder.hand(9, palm).fingers(fingerCount);
    rig.step();
    for (int i = 0; i < 10 && rig.right.getMode() != GestureMode::SteeringMode; ++i)
    {
        rig.builder.after(1000);
        rig.step();
    }
    rig.drain();
}

/** Puts the right tracker's hand 9 straight into trigger mode. */
inline void enterTrigger(HandTrackerRig& rig, Leap::Vector palm = {40.0f, 200.0f, 0.0f},
                         int fingerCount = 2)
{
    rig.options.stabilizeTriggerMode = false;
    rig.builder.hand(9, palm).fingers(fingerCount);
    rig.step();
    rig.drain();
}

} // namespace korvana::test
