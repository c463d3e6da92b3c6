/*
 * Turns measured positions and angles of the held hand into movement, openness and inclination
 * events. Each event carries the new value together with the last one posted. The last values are
 * kept here so the release methods can post a zeroing event that names what it replaces. Openness
 * changes only through a voted history and a time gate.
 */
#include "tracking/HandMotionTracker.h"

#include "gestures/GestureCode.h"
#include "gestures/GestureQueue.h"
#include "gestures/HandInclinationGesture.h"
#include "gestures/HandInclinationUnknownGesture.h"
#include "gestures/HandOpennessGesture.h"
#include "gestures/HandPositionGesture.h"
#include "tracking/MotionFormulas.h"
#include "tracking/leap/Elapsed.h"

namespace korvana
{

HandMotionTracker::HandMotionTracker(GestureQueue& queueToUse, int handValue)
    : queue(queueToUse)
    , hand(handValue)
{
}

void HandMotionTracker::movementStep(const Leap::Vector& cur, const Leap::Vector& ref,
                                     const Leap::Vector& prev)
{
    using F = MotionFormulas;
    // Joystick-style axes use the offset from the reference frame, and mouse-style axes the change
    // since the previous frame. Height passes through MotionFormulas::height before subtracting. z
    // is taken as reference minus current, so moving toward -z gives a positive value.
    const double gamepadInput[3] = {double(cur.x) - ref.x, F::height(cur.y) - F::height(ref.y),
                                    double(ref.z) - cur.z};
    const double mouseInput[3] = {double(cur.x) - prev.x, F::height(cur.y) - F::height(prev.y),
                                  double(prev.z) - cur.z};
    float out[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        const double speed = tuning.axisSpeed[axis];
        const double rest = tuning.axisRest[axis];
        out[axis] = tuning.moveLikeGamepad[axis] ? F::gamepadOutput(gamepadInput[axis], speed, rest)
                                                 : F::mouseOutput(mouseInput[axis], speed, rest);
    }

    queue.post(new HandPositionGesture(hand, out[0], out[1], out[2], lastPositionX, lastPositionY,
                                       lastPositionZ));
    lastPositionX = out[0];
    lastPositionY = out[1];
    lastPositionZ = out[2];
}

void HandMotionTracker::releaseMovement()
{
    queue.post(new HandPositionGesture(hand, 0.0f, 0.0f, 0.0f, lastPositionX, lastPositionY,
                                       lastPositionZ));
    lastPositionX = lastPositionY = lastPositionZ = 0.0f;
}

void HandMotionTracker::opennessStep(juce::int64 now, int opennessRaw, const Leap::Vector& palm,
                                     float pitch, float roll, juce::int64 minimalGestureInterval,
                                     int outputMode)
{
    // The vote is pushed every frame, even when no change may be made, so the history stays
    // current.
    opennessHistory.push(opennessRaw);

    // lastOpennessChangeTime moves only on an actual change, so the interval counts from the last
    // change, not from the last frame checked.
    const bool mayChange = Leap::elapsed(lastOpennessChangeTime, now) > minimalGestureInterval &&
                           MotionFormulas::inOpennessBox(palm.x, palm.y, palm.z) &&
                           MotionFormulas::isLevelForOpenness(pitch, roll);
    if (!mayChange)
        return;

    const int filtered = opennessHistory.mean();
    if (filtered != openness)
    {
        setOpenness(filtered, outputMode);
        lastOpennessChangeTime = now;
    }
}

void HandMotionTracker::setOpenness(int value, int outputMode)
{
    if (value == openness)
        return;
    queue.post(new HandOpennessGesture(hand, outputMode, value, openness));
    openness = value;
}

void HandMotionTracker::inclinationStep(float pitch, float roll, float neutralPitch,
                                        float neutralRoll, int outputMode)
{
    const bool steering = outputMode == GestureMode::SteeringMode;
    // Any mode other than steering uses the trigger pairs.
    const auto& pitchTuning = steering ? tuning.steeringPitch : tuning.triggerPitch;
    const auto& rollTuning = steering ? tuning.steeringRoll : tuning.triggerRoll;

    const float outPitch =
        MotionFormulas::inclineOutput(pitch - neutralPitch, pitchTuning.speed, pitchTuning.rest);
    const float outRoll =
        MotionFormulas::inclineOutput(roll - neutralRoll, rollTuning.speed, rollTuning.rest);

    queue.post(
        new HandInclinationGesture(hand, outputMode, outPitch, outRoll, lastPitch, lastRoll));
    lastPitch = outPitch;
    lastRoll = outRoll;
}

void HandMotionTracker::releaseInclination(int outputMode)
{
    // Posts the last pitch and roll with the unknown inclination, then zeroes them so the next
    // step reports against zero.
    queue.post(new HandInclinationUnknownGesture(hand, outputMode, lastPitch, lastRoll));
    lastPitch = lastRoll = 0.0f;
}

} // namespace korvana
