#pragma once

// What every fuzzed frame goes through once a source has read it: the
// controller's preparation (time visible, stabilised positions, gestures) and
// both hand trackers, with their events delivered at once. Alongside, the rules
// the trackers rely on are checked; a frame that breaks one stops the run as a
// finding, as a sanitizer report would.

#include "gestures/GestureProcessor.h"
#include "gestures/GestureQueue.h"
#include "tracking/HandTracker.h"
#include "tracking/TrackingOptions.h"
#include "tracking/leap/FrameParser.h"
#include "tracking/leap/FramePreparer.h"
#include "tracking/leap/FrameSink.h"
#include "tracking/leap/FrameTime.h"
#include "tracking/leap/Gesture.h"

#include <cmath>
#include <memory>

namespace korvana::fuzz
{

inline void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

inline bool within(const Leap::Vector& v, float limit)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
           v.magnitude() <= limit * 1.0001f;
}

inline bool finite(const Leap::Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/** What a frame read from outside must satisfy before anything uses it. */
inline void checkRecords(const Leap::FrameData& frame)
{
    using Leap::FrameTime;
    constexpr float metre = 1000.0f, direction = 2.0f;
    require(FrameTime::isValid(frame.id) && FrameTime::isValid(frame.timestamp));
    require(std::isfinite(frame.currentFramesPerSecond));
    for (const auto& h : frame.hands)
    {
        require(h.id >= 0 && within(h.palmPosition, metre) &&
                within(h.stabilizedPalmPosition, metre) && within(h.direction, direction) &&
                within(h.palmNormal, direction) && finite(h.palmVelocity) &&
                finite(h.sphereCenter) && std::isfinite(h.sphereRadius) &&
                std::isfinite(h.timeVisible) && std::isfinite(h.confidence) &&
                std::isfinite(h.grabStrength) && std::isfinite(h.pinchStrength));
    }
    for (const auto& p : frame.pointables)
    {
        require(p.id >= 0 && within(p.tipPosition, metre) &&
                within(p.stabilizedTipPosition, metre) && within(p.direction, direction) &&
                finite(p.tipVelocity) && std::isfinite(p.length) && std::isfinite(p.width) &&
                std::isfinite(p.timeVisible));
    }
    for (const auto& g : frame.gestures)
    {
        using Leap::Gesture;
        require(g.id >= 0 && FrameTime::isValid(g.duration));
        require(g.type == Gesture::TYPE_SWIPE || g.type == Gesture::TYPE_CIRCLE ||
                g.type == Gesture::TYPE_KEY_TAP || g.type == Gesture::TYPE_SCREEN_TAP);
        require(g.state == Gesture::STATE_START || g.state == Gesture::STATE_UPDATE ||
                g.state == Gesture::STATE_STOP);
        require(within(g.position, metre) && within(g.startPosition, metre) &&
                within(g.center, metre) && within(g.direction, direction) &&
                within(g.normal, direction) && std::isfinite(g.speed) && std::isfinite(g.radius) &&
                std::isfinite(g.progress));
    }
}

/** Takes every delivered event and insists that its values are numbers. */
class FiniteValues final : public GestureProcessor
{
public:
    void beginGesture() override {}
    void processGesture(GestureCode, float value) override { require(std::isfinite(value)); }
    void endGesture() override {}
};

/** The controller's preparation and both trackers, as the application runs them.
    The preparer is built once and reset for each pipeline: its gesture recogniser
    is large, and building one for every input would slow the fuzzers tenfold. */
class TrackingPipeline final : public Leap::FrameSink
{
public:
    TrackingPipeline()
        : preparer(sharedPreparer())
    {
        preparer.reset();
        queue.addProcessor(&values);
        left.setOther(&right);
        right.setOther(&left);
        preparer.setEnabledTypes(
            (1u << Leap::Gesture::TYPE_SWIPE) | (1u << Leap::Gesture::TYPE_CIRCLE) |
            (1u << Leap::Gesture::TYPE_SCREEN_TAP) | (1u << Leap::Gesture::TYPE_KEY_TAP));
        queue.dispatch(); // leaves the reader idle, so that the first flush hands over
    }

    /** One frame through preparation and both trackers. sourceGestures: keep the
        frame's own gestures (true) or recognise them. */
    void track(std::shared_ptr<Leap::FrameData> frame, bool sourceGestures)
    {
        const auto published = preparer.prepare(std::move(frame), sourceGestures);
        left.processFrame(published);
        right.processFrame(published);
        queue.flush();
        queue.dispatch();
        ++framesTracked;
    }

    // A live source's deliveries, handled as the controller does.
    void sourceConnected() override { preparer.reset(); }
    void sourceDisconnected() override {}
    void frameArrived(std::shared_ptr<Leap::FrameData> frame) override
    {
        lastDelivered = *frame;
        track(std::move(frame), true);
    }

    Leap::FrameData lastDelivered;
    int framesTracked = 0;

private:
    FiniteValues values; // outlives the queue that delivers to it
    GestureQueue queue;
    TrackingOptions options;
    HandTracker left{queue, options, 1};
    HandTracker right{queue, options, 2};
    Leap::FramePreparer& preparer;

    static Leap::FramePreparer& sharedPreparer()
    {
        static Leap::FramePreparer shared;
        return shared;
    }
};

} // namespace korvana::fuzz
