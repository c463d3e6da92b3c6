#pragma once

#include "tracking/SampleHistory.h"
#include "tracking/TrackerTuning.h"
#include "tracking/leap/Vector.h"

#include <juce_core/juce_core.h>

namespace korvana
{

class GestureQueue;

/** The continuous outputs of one held hand: movement of the tracked point,
    openness and inclination, with their releases. Part of a HandTracker, which
    measures the frame (points, angles) and serialises every call. */
class HandMotionTracker
{
public:
    static constexpr int opened = 0x10;
    static constexpr int closed = 0x20;

    HandMotionTracker(GestureQueue& queue, int hand);

    void setTuning(const TrackerTuning& newTuning) noexcept { tuning = newTuning; }
    const TrackerTuning& getTuning() const noexcept { return tuning; }

    /** Posts the position event for the tracked point now, at the reference
        (joystick axes) and in the previous frame (mouse axes). */
    void movementStep(const Leap::Vector& current, const Leap::Vector& reference,
                      const Leap::Vector& previous);

    /** Votes with this frame's raw openness and changes the reported openness
        when the hand is level, in the box, and the interval has passed. */
    void opennessStep(juce::int64 now, int opennessRaw, const Leap::Vector& palm, float pitch,
                      float roll, juce::int64 minimalGestureInterval, int outputMode);

    /** Posts the inclination relative to the neutral angles, with the speed and
        rest pairs of the working mode. */
    void inclinationStep(float pitch, float roll, float neutralPitch, float neutralRoll,
                         int outputMode);

    /** Posts an all-zero movement and forgets the last outputs. */
    void releaseMovement();
    /** Posts an unknown inclination releasing the last one and forgets it. */
    void releaseInclination(int outputMode);
    /** Reports a new openness (0 releases); nothing when it is unchanged. */
    void setOpenness(int value, int outputMode);

    /** Resizes the openness vote (the robustness preference). */
    void setOpennessRobustness(int frames) noexcept { opennessHistory.setLength(frames); }
    void clearOpennessVotes() noexcept { opennessHistory.fill(0); }
    /** Forgets the controller time kept, for a controller clock that started over. */
    void restartClock() noexcept { lastOpennessChangeTime = 0; }

    int currentOpenness() const noexcept { return openness; }
    int opennessRobustness() const noexcept { return opennessHistory.length(); }

private:
    GestureQueue& queue;
    const int hand;
    TrackerTuning tuning;

    SampleHistory opennessHistory{SampleHistory::Kind::nibble, 10};
    int openness = 0;
    juce::int64 lastOpennessChangeTime = 0;
    float lastPositionX = 0.0f, lastPositionY = 0.0f, lastPositionZ = 0.0f;
    float lastPitch = 0.0f, lastRoll = 0.0f;

    JUCE_DECLARE_NON_COPYABLE(HandMotionTracker)
};

} // namespace korvana
