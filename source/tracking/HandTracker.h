#pragma once

#include "tracking/FingerGestureTracker.h"
#include "tracking/FrameClock.h"
#include "tracking/HandMotionTracker.h"
#include "tracking/TrackerTuning.h"
#include "tracking/TrackingOptions.h"
#include "tracking/leap/Frame.h"

#include <juce_core/juce_core.h>

namespace korvana
{

class GestureQueue;

/** Follows at most one physical hand: claims it from the frames by the
    assignment rule, runs its mode machine (trigger and steering modes, each
    entered through a stabilisation phase) and has its finger gestures and
    continuous outputs measured, until the hand is lost.

    Not thread-safe by itself: the owning LeapHandler serialises every call. */
class HandTracker
{
public:
    HandTracker(GestureQueue& queue, const TrackingOptions& options, int hand);

    /** The tracker of the other hand; set once by the owner. */
    void setOther(HandTracker* otherTracker) noexcept { other = otherTracker; }

    /** Analyses one controller frame; a frame behind the clock is refused (see
        FrameClock). */
    void processFrame(const Leap::Frame& frame);

    /** The service connected (again): its clock may start over once more. */
    void newConnection() noexcept;

    /** Switches between trigger and steering mode, as the "Switch Mode" action
        does. Returns the mode activated, or 0 when the request was ignored (too
        soon after the last switch, or not in a working mode). nowMs is the wall
        clock in milliseconds, latestFrame the controller's newest frame. */
    int toggleMode(const Leap::Frame& latestFrame, juce::int64 nowMs);

    /** Enters a mode directly (the mode hotkeys), with or without a hand. */
    void activateMode(int newMode, const Leap::Frame& latestFrame, juce::int64 nowMs);

    /** The frames stopped (the service went away): the hand is let go at once, as
        if it had left the controller's view, so what it held is released and its
        mode ends. Does nothing while no hand is held. */
    void letGo();

    /** While set in steering mode the movement pauses; clearing it makes the next
        frame with the hand the new origin of movement. */
    void setRepositioning(bool on);

    void setTuning(const TrackerTuning& tuning);
    void setMinimalGestureInterval(juce::int64 micros) noexcept;
    void setOpennessRobustness(int frames) noexcept { motion.setOpennessRobustness(frames); }

    int getHand() const noexcept { return hand; }
    int getMode() const noexcept { return mode; }
    int getTrackedHandId() const noexcept { return trackedHandId; }
    int getFingerCount() const noexcept { return fingerCount; }
    bool isStabilized() const noexcept { return stabilized; }
    bool isRepositioning() const noexcept { return repositioning; }
    bool holdsHand() const noexcept { return trackedHandId != -1; }
    juce::int64 getMinimalGestureInterval() const noexcept { return minimalGestureInterval; }
    const TrackerTuning& getTuning() const noexcept { return motion.getTuning(); }
    int getOpennessRobustness() const noexcept { return motion.opennessRobustness(); }
    const Leap::Frame& getReferenceFrame() const noexcept { return referenceFrame; }
    const Leap::Frame& getNeutralFrame() const noexcept { return neutralFrame; }

    /** The mode events carry: TriggerMode for both trigger states, SteeringMode
        for both steering states, 0 otherwise. */
    static int outputModeOf(int mode) noexcept;

private:
    void claimIfAssigned(const Leap::Frame& frame, const Leap::Hand& hand,
                         const Leap::Vector& palm);
    void track(const Leap::Frame& frame, const Leap::Hand& hand, const Leap::Vector& palm);
    int countExtendedFingers(const Leap::Hand& hand, const Leap::Vector& palm) const;
    void fingerCountStep();
    void stabilisationStep(const Leap::Frame& frame, const Leap::Hand& hand);
    void loseHand();
    void restartClock();

    void setMode(int newMode);
    void resetReference(const Leap::Frame& frame);
    int initialMode() const noexcept;

    /** The palm of the held hand, or the tip of the frontmost finger. */
    Leap::Vector trackedPoint(const Leap::Frame& frame) const;
    float pitchOf(const Leap::Hand& hand) const noexcept;
    float rollOf(const Leap::Hand& hand) const noexcept;

    GestureQueue& queue;
    const TrackingOptions& options;
    const int hand;
    HandTracker* other = nullptr;

    int trackedHandId = -1;
    int frontmostPointableId = -1;
    juce::int64 lastSeenTime = 0;
    FrameClock clock;
    int mode = 0;
    bool stabilized = false;
    int fingerCount = -1, previousFingerCount = -1;
    bool repositioning = false;
    Leap::Frame referenceFrame, neutralFrame, previousFrame;
    juce::int64 minimalGestureInterval = 500000;
    juce::int64 lastModeSwitchTime = 0; // wall-clock milliseconds

    FingerGestureTracker fingers;
    HandMotionTracker motion;

    JUCE_DECLARE_NON_COPYABLE(HandTracker)
};

} // namespace korvana
