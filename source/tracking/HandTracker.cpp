/*
 * Follows one hand, left (1) or right (2), through controller frames. Frames first pass the
 * FrameClock; a newly seen hand is claimed when HandAssignment picks this tracker, and while it is
 * held each frame runs the finger and motion steps in a fixed order. Stabilisation modes turn into
 * their working mode once the hand holds still, and toggleMode swaps trigger and steering. Every
 * mode change goes through setMode, which releases the outputs of the mode left. loseHand releases
 * everything and forgets the hand. other, when set, supplies the opposite side's held hand.
 */
#include "tracking/HandTracker.h"

#include "gestures/FingersSeenGesture.h"
#include "gestures/GestureCode.h"
#include "gestures/GestureQueue.h"
#include "gestures/HandLostGesture.h"
#include "gestures/HandSeenGesture.h"
#include "gestures/HandTrackingGesture.h"
#include "tracking/HandAssignment.h"
#include "tracking/leap/Elapsed.h"
#include "tracking/leap/Hand.h"
#include "tracking/leap/HandList.h"
#include "tracking/leap/Pointable.h"
#include "tracking/leap/PointableList.h"

#include <cmath>

namespace korvana
{
namespace
{
// Controller microseconds: a held hand unseen for over 0.1 s is lost. To stabilise, a hand must
// stay within stableDistance (mm) and stableAngle (rad) of the reference for over 2 ms.
constexpr juce::int64 lostAfter = 100000;
constexpr juce::int64 stableAfter = 2000;
constexpr float stableDistance = 3.65f;
constexpr float stableAngle = 0.0045f;

bool isTrigger(int m) noexcept
{
    return m == GestureMode::TriggerMode || m == GestureMode::TriggerStabilization;
}

bool isSteering(int m) noexcept
{
    return m == GestureMode::SteeringMode || m == GestureMode::SteeringStabilization;
}
} // namespace

HandTracker::HandTracker(GestureQueue& queueToUse, const TrackingOptions& optionsToUse,
                         int handValue)
    : queue(queueToUse)
    , options(optionsToUse)
    , hand(handValue)
    , fingers(queueToUse, handValue)
    , motion(queueToUse, handValue)
{
}

// Stabilisation modes report as their working mode; any other mode, such as 0, gives 0.
int HandTracker::outputModeOf(int m) noexcept
{
    if (isTrigger(m))
        return GestureMode::TriggerMode;
    if (isSteering(m))
        return GestureMode::SteeringMode;
    return 0;
}

void HandTracker::setTuning(const TrackerTuning& tuning)
{
    motion.setTuning(tuning);
}

void HandTracker::setMinimalGestureInterval(juce::int64 micros) noexcept
{
    minimalGestureInterval = micros;
    fingers.setMinimalGestureInterval(micros);
}

//==============================================================================
void HandTracker::processFrame(const Leap::Frame& frame)
{
    if (!frame.isValid())
        return;

    // A refused frame is dropped whole. A restarted clock first lets go of the held hand, so this
    // frame may claim it afresh.
    switch (clock.admit(frame.timestamp()))
    {
    case FrameClock::Verdict::refuse:
        return;
    case FrameClock::Verdict::restart:
        restartClock();
        break;
    case FrameClock::Verdict::accept:
        break;
    }

    for (const auto& seen : frame.hands())
    {
        if (!seen.isValid())
            continue;
        const auto palm =
            options.stabilizeMovements ? seen.stabilizedPalmPosition() : seen.palmPosition();
        // A hand claimed here is tracked in the same pass. Once a hand is held, later hands of the
        // frame are not considered for claiming.
        if (trackedHandId == -1)
            claimIfAssigned(frame, seen, palm);
        if (seen.id() == trackedHandId)
            track(frame, seen, palm);
    }

    // lastSeenTime moves only in track, so a hand missing from frames for over 0.1 s is lost.
    if (trackedHandId != -1 && Leap::elapsed(lastSeenTime, frame.timestamp()) > lostAfter)
        loseHand();
}

void HandTracker::claimIfAssigned(const Leap::Frame& frame, const Leap::Hand& seen,
                                  const Leap::Vector& palm)
{
    const int id = seen.id();
    // A hand held by the other tracker, or outside the pick-up box, is never claimed.
    if ((other != nullptr && id == other->trackedHandId) ||
        !HandAssignment::inTrackingBox(palm.x, palm.y, palm.z))
        return;

    const auto dir = seen.direction().normalized();
    // Yaw is 0 for a hand pointing along -z and pi/2 for one pointing along +x.
    const float yaw = std::atan2(dir.x, -dir.z);
    // Each side's holding state comes from its own tracker; with no other tracker set, that side
    // counts as free.
    const bool leftHolds = hand == 1 ? holdsHand() : (other != nullptr && other->holdsHand());
    const bool rightHolds = hand == 2 ? holdsHand() : (other != nullptr && other->holdsHand());
    if (HandAssignment::assign(options.dexterityDetection, palm.x, yaw, leftHolds, rightHolds) !=
        hand)
        return;

    // trackedHandId is set before resetReference, which looks up the held hand in the frame for
    // its frontmost pointable.
    trackedHandId = id;
    resetReference(frame);
    queue.post(new HandSeenGesture(hand));
    setMode(initialMode());
}

int HandTracker::initialMode() const noexcept
{
    if (!motion.getTuning().defaultToTriggerMode)
        return GestureMode::SteeringStabilization;
    return options.stabilizeTriggerMode ? GestureMode::TriggerStabilization
                                        : GestureMode::TriggerMode;
}

int HandTracker::countExtendedFingers(const Leap::Hand& seen, const Leap::Vector& palm) const
{
    int count = 0;
    // Extended means longer than 40, visible over 0.3, and with its tip at least 50 beyond the
    // palm toward -z.
    for (const auto& finger : seen.fingers())
        if (finger.isValid() && finger.length() > 40.0f && finger.timeVisible() > 0.3f &&
            palm.z - finger.tipPosition().z >= 50.0f)
            ++count;
    return count;
}

void HandTracker::track(const Leap::Frame& frame, const Leap::Hand& seen, const Leap::Vector& palm)
{
    const juce::int64 now = frame.timestamp();
    fingerCount = countExtendedFingers(seen, palm);
    // Openness compares all fingers seen against fingersForOpen, not only the extended ones.
    const int opennessRaw = seen.fingers().count() < motion.getTuning().fingersForOpen
                                ? HandMotionTracker::closed
                                : HandMotionTracker::opened;

    // tapWindowStep must precede both tap readers, which use the tapSum it sets for this frame.
    fingerCountStep();
    fingers.tapWindowStep(frame, trackedHandId);
    fingers.rapidMultiTapStep(now, outputModeOf(mode));

    // A stabilisation step may switch to the working mode, and the block below then runs in this
    // same frame.
    if (mode == GestureMode::TriggerStabilization || mode == GestureMode::SteeringStabilization)
        stabilisationStep(frame, seen);

    if (mode == GestureMode::SteeringMode || mode == GestureMode::TriggerMode)
    {
        const bool steering = mode == GestureMode::SteeringMode;
        if (steering)
            fingers.thumbAndFingerTapStep(seen);
        else
            fingers.swipeAndCircleStep(frame, trackedHandId, fingerCount);

        const float pitch = pitchOf(seen), roll = rollOf(seen);
        motion.opennessStep(now, opennessRaw, palm, pitch, roll, minimalGestureInterval, mode);

        // In trigger mode, inclination is reported only while no finger is extended.
        if (steering || fingerCount == 0)
        {
            const auto neutralHand = neutralFrame.hand(trackedHandId);
            // A neutral frame that lost sight of the hand counts like no neutral frame.
            const bool hasNeutral = neutralFrame.isValid() && neutralHand.isValid();
            motion.inclinationStep(pitch, roll, hasNeutral ? pitchOf(neutralHand) : 0.0f,
                                   hasNeutral ? rollOf(neutralHand) : 0.0f, mode);
        }

        // Movement pauses while repositioning. previousFrame advances only here, so mouse-style
        // deltas span the frames since the last posted movement.
        if (steering && !repositioning)
        {
            motion.movementStep(trackedPoint(frame), trackedPoint(referenceFrame),
                                trackedPoint(previousFrame));
            previousFrame = frame;
        }
    }

    lastSeenTime = now;
}

void HandTracker::fingerCountStep()
{
    // Counts are reported only in TriggerMode and previousFingerCount stays put elsewhere, so the
    // first TriggerMode frame reports against the last count reported, or -1.
    if (fingerCount != previousFingerCount && mode == GestureMode::TriggerMode)
    {
        queue.post(new FingersSeenGesture(hand, fingerCountBits(fingerCount),
                                          fingerCountBits(previousFingerCount)));
        previousFingerCount = fingerCount;
    }
}

void HandTracker::letGo()
{
    if (holdsHand() || mode != 0)
        loseHand();
}

void HandTracker::loseHand()
{
    // Outputs are released under the old output mode before HandLost is posted and the mode
    // switches to 0.
    const int outputMode = outputModeOf(mode);
    if (isSteering(mode))
    {
        fingers.releaseThumb();
        motion.releaseMovement();
    }
    if (isSteering(mode) || isTrigger(mode))
    {
        motion.setOpenness(0, outputMode);
        motion.releaseInclination(outputMode);
    }
    if (mode != 0)
        queue.post(new HandLostGesture(hand));
    setMode(0);

    trackedHandId = -1;
    fingerCount = previousFingerCount = -1;
    stabilized = false;
    lastSeenTime = 0;
    fingers.clearState();
    motion.clearOpennessVotes();
    resetReference(Leap::Frame());
    repositioning = false;
}

void HandTracker::newConnection() noexcept
{
    clock.newConnection();
}

/** A restarted tracking service starts its clock again from zero. Every time
    kept from the old clock would then lie in the future and hold back every
    gesture until the new clock caught up, so the hand is let go (releasing all
    it holds) and claimed afresh on the new clock. */
void HandTracker::restartClock()
{
    // Kept times are zeroed even with no hand held, so the next claim starts on the new clock.
    if (holdsHand())
        loseHand();
    fingers.restartClock();
    motion.restartClock();
}

//==============================================================================
Leap::Vector HandTracker::trackedPoint(const Leap::Frame& frame) const
{
    if (motion.getTuning().trackFrontMostFinger)
    {
        const auto finger = frame.pointable(frontmostPointableId);
        return options.stabilizeMovements ? finger.stabilizedTipPosition() : finger.tipPosition();
    }
    const auto held = frame.hand(trackedHandId);
    return options.stabilizeMovements ? held.stabilizedPalmPosition() : held.palmPosition();
}

float HandTracker::pitchOf(const Leap::Hand& seen) const noexcept
{
    return seen.direction().normalized().pitch();
}

float HandTracker::rollOf(const Leap::Hand& seen) const noexcept
{
    const float roll = seen.palmNormal().normalized().roll();
    // The right hand's roll is negated, so both hands report mirrored rolls alike.
    return hand == 1 ? roll : -roll;
}

void HandTracker::resetReference(const Leap::Frame& frame)
{
    // Once stabilized, the neutral frame survives later reference resets, so inclination keeps its
    // first neutral pose; an invalid frame always clears it.
    if (!frame.isValid() || !stabilized)
        neutralFrame = frame;
    referenceFrame = frame;
    previousFrame = frame;
    frontmostPointableId = frame.hand(trackedHandId).pointables().frontmost().id();
}

void HandTracker::stabilisationStep(const Leap::Frame& frame, const Leap::Hand& seen)
{
    // Repositioning ends here: the first stabilisation frame after it takes the current pose as
    // the reference and resumes steering without waiting for the hand to hold still.
    if (repositioning)
    {
        repositioning = false;
        resetReference(frame);
        setMode(GestureMode::SteeringMode);
        return;
    }

    const auto moved = trackedPoint(frame) - trackedPoint(referenceFrame);
    float turnedDirection = 0.0f, turnedNormal = 0.0f;
    if (!motion.getTuning().trackFrontMostFinger)
    {
        const auto before = referenceFrame.hand(trackedHandId);
        turnedDirection = seen.direction().normalized().angleTo(before.direction().normalized());
        turnedNormal = seen.palmNormal().normalized().angleTo(before.palmNormal().normalized());
    }

    // Movement is measured from the reference, not the previous frame, so slow drift adds up: at 2
    // mm per frame it passes 3.65 on the second frame and resets the reference. Tracking the
    // front-most finger skips the angle tests.
    if (moved.magnitude() > stableDistance || turnedDirection > stableAngle ||
        turnedNormal > stableAngle || (options.stabilizationRequiresFingers && fingerCount <= 0))
        resetReference(frame);

    if (Leap::elapsed(referenceFrame.timestamp(), frame.timestamp()) > stableAfter)
    {
        stabilized = true;
        setMode(mode == GestureMode::TriggerStabilization ? GestureMode::TriggerMode
                                                          : GestureMode::SteeringMode);
    }
}

void HandTracker::setMode(int newMode)
{
    if (newMode == mode)
        return;
    const int oldMode = mode;
    const int oldOutputMode = outputModeOf(oldMode);

    // Leaving a working mode releases its outputs, except when moving into its own stabilisation
    // mode, which repositioning uses to pause and resume steering.
    if (oldMode == GestureMode::SteeringMode && newMode != GestureMode::SteeringStabilization)
    {
        fingers.releaseThumb();
        motion.releaseMovement();
        motion.setOpenness(0, oldOutputMode);
        motion.releaseInclination(oldOutputMode);
        stabilized = false;
    }
    if (oldMode == GestureMode::TriggerMode && newMode != GestureMode::TriggerStabilization)
    {
        motion.setOpenness(0, oldOutputMode);
        motion.releaseInclination(oldOutputMode);
        // NoFingerCount releases the finger count that was reported last.
        queue.post(new FingersSeenGesture(hand, GestureFingers::NoFingerCount,
                                          fingerCountBits(fingerCount)));
        stabilized = false;
        fingerCount = previousFingerCount = -1;
    }
    if (newMode == GestureMode::TriggerMode)
        repositioning = false;

    queue.post(new HandTrackingGesture(hand, newMode, oldMode));
    mode = newMode;
}

//==============================================================================
int HandTracker::toggleMode(const Leap::Frame& latestFrame, juce::int64 nowMs)
{
    // nowMs is in milliseconds. A switch needs at least 501 ms and more than the gesture interval
    // in ms: with an interval of 500000 µs, 501 ms passes; with 800000 µs, it takes 801 ms.
    const auto sinceLast = static_cast<juce::uint64>(nowMs - lastModeSwitchTime);
    if (sinceLast < 501 || !(sinceLast > static_cast<juce::uint64>(minimalGestureInterval / 1000)))
        return 0;

    // Only the two working modes toggle; any other mode returns 0 and changes nothing.
    int target;
    if (mode == GestureMode::SteeringMode)
        target = options.stabilizeTriggerMode ? GestureMode::TriggerStabilization
                                              : GestureMode::TriggerMode;
    else if (mode == GestureMode::TriggerMode)
        target = GestureMode::SteeringStabilization;
    else
        return 0;

    activateMode(target, latestFrame, nowMs);
    return target;
}

void HandTracker::activateMode(int newMode, const Leap::Frame& latestFrame, juce::int64 nowMs)
{
    lastModeSwitchTime = nowMs;
    // setMode runs first because leaving a working mode clears stabilized, so resetReference then
    // also takes latestFrame as the new neutral frame.
    setMode(newMode);
    resetReference(latestFrame);
    fingers.clearState();
}

void HandTracker::setRepositioning(bool on)
{
    if (on == repositioning)
        return;
    // Ending repositioning in SteeringMode goes through SteeringStabilization with repositioning
    // still set; the next stabilisation step resets the reference and steers again.
    if (on || mode != GestureMode::SteeringMode)
        repositioning = on;
    else
        setMode(GestureMode::SteeringStabilization);
}

} // namespace korvana
