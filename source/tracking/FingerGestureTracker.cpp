/*
 * Turns one held hand's controller gestures and finger positions into posted events: rapid
 * multi-taps, finger taps, thumb lifts, swipes and circles. tapWindowStep must run first each
 * frame, because it sets tapSum, which the multi-tap and finger-tap steps then read; tapSum is
 * nonzero on at most one frame per tap batch. Multi-taps, circle stops and swipe stops share one
 * lastGestureTime through gestureIntervalElapsed. clearState follows each posted tap event and
 * each handled circle or swipe stop, so one motion yields one event.
 */
#include "tracking/FingerGestureTracker.h"

#include "gestures/FingerCircleGesture.h"
#include "gestures/FingerSwipeGesture.h"
#include "gestures/FingerTapGesture.h"
#include "gestures/GestureCode.h"
#include "gestures/GestureQueue.h"
#include "gestures/RapidMultiTapGesture.h"
#include "gestures/ThumbLiftGesture.h"
#include "tracking/leap/CircleGesture.h"
#include "tracking/leap/Elapsed.h"
#include "tracking/leap/GestureList.h"
#include "tracking/leap/PointableList.h"
#include "tracking/leap/SwipeGesture.h"

#include <cmath>

namespace korvana
{
namespace
{
constexpr juce::int64 multiTapWindow = 700000;
constexpr juce::int64 multiTapSpacing = 1000000;
// 0.3 s: a circle or swipe idle this long may be replaced by a new start, and an idle circle no
// longer holds back swipe stops.
constexpr juce::int64 gestureContinuation = 300000;
constexpr float halfPi = juce::MathConstants<float>::halfPi;
constexpr float pi = juce::MathConstants<float>::pi;

/** The angle folded into 0..pi/2, so that both senses of an axis count alike. */
float foldedAngle(const Leap::Vector& v, const Leap::Vector& axis) noexcept
{
    // angleTo gives 0 to pi. For example, 2.5 rad folds to pi - 2.5, about 0.64, the same as the
    // opposite direction gives.
    const float angle = v.angleTo(axis);
    return angle > halfPi ? pi - angle : angle;
}
} // namespace

FingerGestureTracker::FingerGestureTracker(GestureQueue& queueToUse, int handValue)
    : queue(queueToUse)
    , hand(handValue)
{
}

bool FingerGestureTracker::belongsTo(const Leap::Gesture& gesture, int trackedHandId) noexcept
{
    if (!gesture.isValid())
        return false;
    for (int i = 0; i < gesture.handIdCount(); ++i)
        if (gesture.handId(i) == trackedHandId)
            return true;
    return false;
}

bool FingerGestureTracker::gestureIntervalElapsed(juce::int64 now) noexcept
{
    // Only a successful call moves lastGestureTime, so a failed check does not push the next
    // gesture back.
    if (Leap::elapsed(lastGestureTime, now) > minimalGestureInterval)
    {
        lastGestureTime = now;
        return true;
    }
    return false;
}

void FingerGestureTracker::restartClock() noexcept
{
    lastGestureTime = 0;
    swipeLastTime = 0;
    circleLastTime = 0;
    multiTapWindowStart = 0;
    lastMultiTapTime = 0;
}

void FingerGestureTracker::clearState() noexcept
{
    // lastGestureTime, lastMultiTapTime and the lifted thumb id survive, so the interval and the
    // one-second spacing still apply after a reset.
    circleGestureId = -1;
    circleLastTime = 0;
    circleProgressMark = 0.0f;
    circleFingerSum = 0;
    circleSamples = 0;
    swipeGestureId = -1;
    swipeLastTime = 0;
    swipeFingerSum = 0;
    swipeSamples = 0;
    multiTapWindowStart = 0;
    multiTapCount = 0;
    multiTapQuietFrames = 0;
    thumbHistory.fill(0);
    for (auto& entry : tapRing)
        entry = 0;
    tapRingIndex = 0;
    tapSum = 0;
}

//==============================================================================
void FingerGestureTracker::tapWindowStep(const Leap::Frame& frame, int trackedHandId) noexcept
{
    int count = 0;
    for (const auto& gesture : frame.gestures())
    {
        const auto type = gesture.type();
        if ((type == Leap::Gesture::TYPE_KEY_TAP || type == Leap::Gesture::TYPE_SCREEN_TAP) &&
            gesture.state() == Leap::Gesture::STATE_STOP && belongsTo(gesture, trackedHandId))
            ++count;
    }

    tapRing[tapRingIndex] = count;
    tapRingIndex = (tapRingIndex + 1) % tapRingSize;

    // The slot two ahead of the last write is checked, so a nonzero count is found four writes
    // later, when the ring is summed and emptied. Example: a tap written at slot 0 leaves tapSum 0
    // while slots 1 to 3 are written. Writing slot 4 then finds slot 0 and reports tapSum 1, plus
    // any taps from those frames.
    const int next = (tapRingIndex + 1) % tapRingSize;
    if (tapRing[next] != 0)
    {
        tapSum = 0;
        for (auto& entry : tapRing)
        {
            tapSum += entry;
            entry = 0;
        }
        tapRingIndex = 0;
    }
    else
    {
        tapSum = 0;
    }
}

void FingerGestureTracker::endMultiTapWindow() noexcept
{
    multiTapWindowStart = 0;
    multiTapCount = 0;
    multiTapQuietFrames = 0;
}

void FingerGestureTracker::rapidMultiTapStep(juce::int64 now, int outputMode)
{
    if (tapSum > 0)
    {
        if (multiTapWindowStart == 0)
        {
            multiTapCount = 0;
            multiTapQuietFrames = 0;
            multiTapWindowStart = now;
        }
        // A batch reported 0.7 s or more after the window opened is dropped and opens no new
        // window.
        if (Leap::elapsed(multiTapWindowStart, now) >= multiTapWindow)
        {
            endMultiTapWindow();
            return;
        }
        multiTapCount += tapSum;
        // Example: four batches of one tap with quiet frames between post on the fourth batch if
        // three quiet frames have passed in all. Because && stops early, the interval is consumed
        // only when the count and quiet-frame tests pass, and it is consumed before the spacing
        // test.
        if (multiTapCount >= 4 && multiTapQuietFrames >= 3 && gestureIntervalElapsed(now) &&
            Leap::elapsed(lastMultiTapTime, now) > multiTapSpacing)
        {
            lastMultiTapTime = now;
            queue.post(new RapidMultiTapGesture(hand, outputMode));
            clearState();
        }
        return;
    }

    // Frames without reported taps count as quiet until 0.7 s have passed, which closes the
    // window.
    if (multiTapWindowStart != 0)
    {
        if (Leap::elapsed(multiTapWindowStart, now) < multiTapWindow)
            ++multiTapQuietFrames;
        else
            endMultiTapWindow();
    }
}

//==============================================================================
void FingerGestureTracker::reportLifted(int pointableId)
{
    if (thumbPointableId != -1)
        return;
    thumbHistory.push(1);
    if (thumbHistory.mean() != 0)
    {
        thumbPointableId = pointableId;
        queue.post(new ThumbLiftGesture(hand, true));
    }
}

void FingerGestureTracker::reportLowered(int pointableId)
{
    if (pointableId != thumbPointableId || pointableId == -1)
        return;
    thumbHistory.push(0);
    // The thumb is released only once lowered votes bring the history's mean back to zero.
    if (thumbHistory.mean() == 0)
    {
        thumbPointableId = -1;
        queue.post(new ThumbLiftGesture(hand, false));
    }
}

void FingerGestureTracker::releaseThumb()
{
    // Zeroing the votes first lets the following reportLowered release the thumb at once.
    thumbHistory.fill(0);
    reportLowered(thumbPointableId);
}

void FingerGestureTracker::thumbAndFingerTapStep(const Leap::Hand& heldHand)
{
    if (heldHand.isValid())
    {
        // The raw palm on purpose: the plane test compares it with raw tips.
        const auto palm = heldHand.palmPosition();
        const auto n = heldHand.palmNormal().normalized();
        const float nLength = n.magnitude();
        bool decided = false;

        for (const auto& finger : heldHand.fingers())
        {
            if (!finger.isValid() || finger.timeVisible() < 0.3f)
                continue;
            const auto tip = finger.tipPosition();
            if (!(palm.z - tip.z < 50.0f))
                continue;
            // Signed distance of the tip from the palm plane along the normal; under 2 counts as
            // lifted. The first finger that decides ends the loop, so finger order matters.
            const float below = (tip.dot(n) - palm.dot(n)) / nLength;
            if (below < 2.0f)
            {
                reportLifted(finger.id());
                decided = true;
                break;
            }
            if (finger.id() == thumbPointableId)
            {
                reportLowered(finger.id());
                decided = true;
                break;
            }
        }
        // With no deciding finger, the lifted thumb gets a lowered vote; with none lifted the id
        // is -1 and nothing happens.
        if (!decided)
            reportLowered(thumbPointableId);
    }

    // Only a batch of exactly one tap is a finger tap. HandTracker runs rapidMultiTapStep before
    // this step, so clearState here resets the multi-tap count that this tap just joined.
    if (tapSum == 1)
    {
        queue.post(new FingerTapGesture(hand));
        clearState();
    }
}

//==============================================================================
void FingerGestureTracker::circleRevolutionCheck(const Leap::Gesture& gesture)
{
    const Leap::CircleGesture circle(gesture);
    const float progress = circle.progress();
    if (!(progress - circleProgressMark >= 1.0f))
        return;
    // The first mark is 2, not progress. Progress 1.0 fires and sets the mark to 2.0, so the next
    // event fires at 3.0. Later marks are the progress at the event: a mark of 3.05 means the next
    // fires at 4.05.
    circleProgressMark = circleProgressMark == 0.0f ? 2.0f : progress;

    const float angle = circle.pointable().direction().angleTo(circle.normal());
    const int direction =
        angle <= halfPi ? GestureDirection::circleRight : GestureDirection::circleLeft;
    const auto fingers =
        static_cast<int>(SampleHistory::divideRounded(circleFingerSum, circleSamples));
    queue.post(new FingerCircleGesture(hand, direction, fingerCountBits(fingers)));
}

void FingerGestureTracker::swipeStopped(const Leap::Gesture& gesture)
{
    const auto dir = Leap::SwipeGesture(gesture).direction();
    const float a1 = foldedAngle(dir, Leap::Vector::xAxis());
    const float a2 = foldedAngle(dir, Leap::Vector::yAxis());
    constexpr float limit = juce::MathConstants<float>::pi / 3.0f;
    const float ax = std::abs(dir.x), ay = std::abs(dir.y), az = std::abs(dir.z);

    // A swipe counts only within 60 degrees of the x or y axis, in either sense, with x or y
    // outweighing z; otherwise nothing is posted but the state is still cleared. Example: (0.3,
    // -0.9, 0.2) lies about 0.38 rad off y and ay >= ax, so it is swipeDown.
    if ((a1 <= limit || a2 <= limit) && (ax > az || ay > az))
    {
        int direction;
        if (ay >= ax)
            direction = dir.y < 0.0f ? GestureDirection::swipeDown : GestureDirection::swipeUp;
        else
            direction = dir.x < 0.0f ? GestureDirection::swipeLeft : GestureDirection::swipeRight;
        const auto fingers =
            static_cast<int>(SampleHistory::divideRounded(swipeFingerSum, swipeSamples));
        queue.post(new FingerSwipeGesture(hand, direction, fingerCountBits(fingers)));
    }
    clearState();
}

void FingerGestureTracker::swipeAndCircleStep(const Leap::Frame& frame, int trackedHandId,
                                              int fingerCount)
{
    const juce::int64 now = frame.timestamp();

    for (const auto& gesture : frame.gestures())
    {
        const auto type = gesture.type();
        const bool isCircle = type == Leap::Gesture::TYPE_CIRCLE;
        if ((!isCircle && type != Leap::Gesture::TYPE_SWIPE) || !belongsTo(gesture, trackedHandId))
            continue;
        const int id = gesture.id();

        switch (gesture.state())
        {
        case Leap::Gesture::STATE_START:
            if (isCircle)
            {
                const auto n = Leap::CircleGesture(gesture).normal();
                // The circle must be drawn roughly face-on: normal (0.2, 0.1, 0.97) passes, while
                // (0.7, 0, 0.7) fails on x.
                const bool facesScreen =
                    std::abs(n.x) <= 0.6f && std::abs(n.y) <= 0.6f && std::abs(n.z) >= 0.7f;
                // A circle updated within the last 0.3 s is not replaced by another start. Swipes
                // follow the same rule without the orientation test.
                if ((circleGestureId == -1 ||
                     Leap::elapsed(circleLastTime, now) > gestureContinuation) &&
                    facesScreen)
                {
                    circleGestureId = id;
                    circleLastTime = now;
                    circleProgressMark = 0.0f;
                    circleFingerSum = fingerCount;
                    circleSamples = 1;
                }
            }
            else if (swipeGestureId == -1 ||
                     Leap::elapsed(swipeLastTime, now) > gestureContinuation)
            {
                swipeGestureId = id;
                swipeLastTime = now;
                swipeFingerSum = fingerCount;
                swipeSamples = 1;
            }
            break;

        case Leap::Gesture::STATE_UPDATE:
            if (isCircle && id == circleGestureId)
            {
                // The check runs before this frame's finger count is added, so its average
                // excludes this frame.
                circleRevolutionCheck(gesture);
                circleLastTime = now;
                circleFingerSum += fingerCount;
                circleSamples += 1;
            }
            else if (!isCircle && id == swipeGestureId)
            {
                swipeLastTime = now;
                swipeFingerSum += fingerCount;
                swipeSamples += 1;
            }
            break;

        case Leap::Gesture::STATE_STOP:
            if (isCircle)
            {
                // Without the interval elapsed nothing is cleared, and the circle stays tracked
                // until a new start replaces it.
                if (id == circleGestureId && gestureIntervalElapsed(now))
                {
                    circleRevolutionCheck(gesture);
                    clearState();
                }
            }
            else if ((circleGestureId == -1 ||
                      Leap::elapsed(circleLastTime, now) > gestureContinuation) &&
                     id == swipeGestureId && gestureIntervalElapsed(now))
            {
                // A circle updated within the last 0.3 s holds back swipe stops. The interval is
                // asked last, so only a stop that passes the other tests consumes it.
                swipeStopped(gesture);
            }
            break;

        case Leap::Gesture::STATE_INVALID:
        default:
            break;
        }
    }
}

} // namespace korvana
