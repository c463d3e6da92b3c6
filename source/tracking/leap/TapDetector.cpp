#include "tracking/leap/TapDetector.h"

#include "tracking/leap/Elapsed.h"

#include <algorithm>

namespace Leap
{

void TapDetector::reset() noexcept
{
    next = count = 0;
    lastTapTime = 0;
    pending = false;
}

bool TapDetector::step(const Sample& sample, float minVelocity, float historySeconds,
                       float minDistance) noexcept
{
    if (count > 0 && sample.time <= sampleBack(0).time)
        return false;
    samples[next] = sample;
    next = (next + 1) % capacity;
    if (count < capacity)
        ++count;
    if (count < 3)
        return false;

    // The sample before this one is the deepest point when the tip went further
    // along the axis up to it and comes back now.
    const float now = sampleBack(0).tip.dot(axis);
    const float turn = sampleBack(1).tip.dot(axis);
    const float before = sampleBack(2).tip.dot(axis);
    if (turn > now && turn >= before)
        pending = evaluate(minVelocity, historySeconds, minDistance);
    else if (now > tapDepth)
        pending = false; // pushed on deeper after all: a new turn decides
    return pending && sprangBack(minVelocity, historySeconds, minDistance);
}

bool TapDetector::sprangBack(float minVelocity, float historySeconds, float minDistance) noexcept
{
    const Sample& latest = sampleBack(0);
    const auto history = static_cast<std::int64_t>(historySeconds * 1.0e6f);
    if (elapsed(tapTurnTime, latest.time) > history)
        return pending = false;
    const float back = tapDepth - latest.tip.dot(axis);
    const Sample& previous = sampleBack(1);
    const float seconds = static_cast<float>(elapsed(previous.time, latest.time)) * 1.0e-6f;
    const float speed = seconds > 0.0f ? (previous.tip - latest.tip).dot(axis) / seconds : 0.0f;
    if (back < std::max(minDistance, 0.25f * pushAlong) || speed < minVelocity)
        return false;
    // Springing back is the finger's own doing as much as the push was: a hand
    // that sinks and rises as a whole does not tap.
    const float palmBack = tapPalmDepth - latest.palm.dot(axis);
    if (shape.ownShare > 0.0f && back - palmBack < shape.ownShare * back)
        return pending = false;
    const Vector rebound = (latest.tip - tapPosition).normalized();
    if (rebound.dot(-tapDirection) < shape.reboundAlignment)
        return pending = false;
    pending = false;
    lastTapTime = tapTurnTime;
    return true;
}

bool TapDetector::evaluate(float minVelocity, float historySeconds, float minDistance) noexcept
{
    const Sample& turn = sampleBack(1);
    const auto history = static_cast<std::int64_t>(historySeconds * 1.0e6f);
    if (lastTapTime != 0 && elapsed(lastTapTime, turn.time) <= history)
        return false; // one tap per push

    // Walk back over the history window, finding where the push began and how
    // fast the tip went.
    std::size_t age = 1;
    float peakSpeed = 0.0f;
    while (age + 1 < count && elapsed(sampleBack(age + 1).time, turn.time) <= history)
    {
        const Sample& later = sampleBack(age);
        const Sample& earlier = sampleBack(age + 1);
        const float seconds = static_cast<float>(elapsed(earlier.time, later.time)) * 1.0e-6f;
        const float speed = (later.tip - earlier.tip).dot(axis) / seconds;
        if (speed > peakSpeed)
            peakSpeed = speed;
        ++age;
    }
    const Sample& begin = sampleBack(age);
    const Vector push = turn.tip - begin.tip;
    const float along = push.dot(axis);
    const float across = (push - axis * along).magnitude();
    const float fingersOwn = ((turn.tip - turn.palm) - (begin.tip - begin.palm)).dot(axis);
    if (along < minDistance || peakSpeed < minVelocity || across > along ||
        fingersOwn < shape.ownShare * along)
        return false;
    const float pointing = turn.pointing.magnitude();
    if (pointing > 0.0f)
    {
        const float alongFinger = push.dot(turn.pointing) / (push.magnitude() * pointing);
        if (alongFinger < shape.minAlongFinger || alongFinger > shape.maxAlongFinger)
            return false;
    }

    pushAlong = along;
    tapTurnTime = turn.time;
    tapDepth = turn.tip.dot(axis);
    tapPalmDepth = turn.palm.dot(axis);
    tapPosition = turn.tip;
    tapDirection = push.normalized();
    tapDuration = elapsed(begin.time, turn.time);
    return true;
}

} // namespace Leap
