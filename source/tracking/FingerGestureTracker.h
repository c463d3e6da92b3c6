#pragma once

#include "tracking/SampleHistory.h"
#include "tracking/leap/Frame.h"
#include "tracking/leap/Hand.h"

#include <juce_core/juce_core.h>

namespace korvana
{

class GestureQueue;

/** What one hand's fingers do: the tap window and rapid multi-taps (both
    modes), the thumb lift and finger taps (steering mode), and finger swipes and
    circles (trigger mode). Part of a HandTracker, which calls the steps in frame
    order and serialises every call. All times are controller microseconds. */
class FingerGestureTracker
{
public:
    FingerGestureTracker(GestureQueue& queue, int hand);

    void setMinimalGestureInterval(juce::int64 micros) noexcept { minimalGestureInterval = micros; }

    /** Counts this frame's finished taps of the held hand into the six-frame ring
        and sets tapSum for this frame. */
    void tapWindowStep(const Leap::Frame& frame, int trackedHandId) noexcept;

    /** Four reported taps within 0.7 s, with quiet frames between, make one
        rapid multi-tap; at most one a second. */
    void rapidMultiTapStep(juce::int64 now, int outputMode);

    /** Steering mode: thumb lift detection, then a single reported tap as a finger tap. */
    void thumbAndFingerTapStep(const Leap::Hand& hand);

    /** Trigger mode: follows the held hand's controller swipes and circles. */
    void swipeAndCircleStep(const Leap::Frame& frame, int trackedHandId, int fingerCount);

    /** True, consuming the interval, when more than the minimal gesture interval
        has passed since the last gesture that consumed it. */
    bool gestureIntervalElapsed(juce::int64 now) noexcept;

    /** Forgets every gesture in progress (the last times and the lifted thumb stay). */
    void clearState() noexcept;
    /** Forgets every controller time kept, for a controller clock that started over. */
    void restartClock() noexcept;

    /** Releases a lifted thumb at once. */
    void releaseThumb();

    int currentTapSum() const noexcept { return tapSum; }
    int liftedThumbId() const noexcept { return thumbPointableId; }

private:
    static bool belongsTo(const Leap::Gesture& gesture, int trackedHandId) noexcept;

    void reportLifted(int pointableId);
    void reportLowered(int pointableId);
    void endMultiTapWindow() noexcept;
    void circleRevolutionCheck(const Leap::Gesture& gesture);
    void swipeStopped(const Leap::Gesture& gesture);

    GestureQueue& queue;
    const int hand;
    juce::int64 minimalGestureInterval = 500000;
    juce::int64 lastGestureTime = 0;

    SampleHistory thumbHistory{SampleHistory::Kind::plain, 10};
    int thumbPointableId = -1;

    int swipeGestureId = -1;
    juce::int64 swipeLastTime = 0, swipeFingerSum = 0, swipeSamples = 0;

    int circleGestureId = -1;
    juce::int64 circleLastTime = 0;
    float circleProgressMark = 0.0f;
    juce::int64 circleFingerSum = 0, circleSamples = 0;

    static constexpr int tapRingSize = 6;
    int tapRing[tapRingSize] = {};
    int tapRingIndex = 0;
    int tapSum = 0;

    int multiTapCount = 0, multiTapQuietFrames = 0;
    juce::int64 multiTapWindowStart = 0, lastMultiTapTime = 0;

    JUCE_DECLARE_NON_COPYABLE(FingerGestureTracker)
};

} // namespace korvana
