#include "tracking/leap/TapDetector.h"

#include "tracking/leap/Elapsed.h"

#include <algorithm>

namespace Leap
{

namespace
{
/** The tip's speed is measured over at least this long (microseconds): a few
    frames, so that one frame's jitter does not count as speed. */
constexpr std::int64_t speedSpan = 20000;
} // namespace

void TapDetector::reset() noexcept
{
    next = count = 0;
    lastTapTime = 0;
    pending = false;
}

bool TapDetector::step(const Sample& sample, float minVelocity, float historySeconds,
                       float minDistance, const RecogniserTuning& tuning) noexcept
{
    flickSpeed = tuning.tapFlickSpeed;
    returnShare = tuning.tapReturn;
    landingShare = tuning.tapLanding;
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
    if (back < std::max(minDistance, returnShare * pushAlong) || speed < minVelocity)
        return false;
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

    // Walk back over the history window to where the push began, and find how
    // fast the tip went along the axis at most.
    std::size_t age = 1;
    while (age + 1 < count && elapsed(sampleBack(age + 1).time, turn.time) <= history)
        ++age;
    float peakSpeed = 0.0f;
    std::size_t earlier = 2;
    for (std::size_t later = 1; later < age; ++later)
    {
        // From the newest sample at least speedSpan before the later one.
        earlier = std::max(earlier, later + 1);
        while (earlier < age &&
               elapsed(sampleBack(earlier).time, sampleBack(later).time) < speedSpan)
            ++earlier;
        const float seconds =
            static_cast<float>(elapsed(sampleBack(earlier).time, sampleBack(later).time)) * 1.0e-6f;
        if (seconds > 0.0f)
            peakSpeed = std::max(
                peakSpeed, (sampleBack(later).tip - sampleBack(earlier).tip).dot(axis) / seconds);
    }
    const Sample& begin = sampleBack(age);
    const Vector push = turn.tip - begin.tip;
    const float along = push.dot(axis);
    const float across = (push - axis * along).magnitude();
    // A tap goes along the axis more than across it, and is a flick: the tip
    // reaches at least flickSpeed on the way.
    if (along < minDistance || peakSpeed < std::max(minVelocity, flickSpeed) || across > along)
        return false;
    // It lands going along the axis: over the last part of the push as well.
    const auto landing = static_cast<std::int64_t>(landingShare * static_cast<float>(history));
    std::size_t landedFrom = 2;
    while (landedFrom < age && elapsed(sampleBack(landedFrom).time, turn.time) < landing)
        ++landedFrom;
    const Vector landed = turn.tip - sampleBack(landedFrom).tip;
    const float landedAlong = landed.dot(axis);
    if ((landed - axis * landedAlong).magnitude() > landedAlong)
        return false;

    pushAlong = along;
    tapTurnTime = turn.time;
    tapDepth = turn.tip.dot(axis);
    tapPosition = turn.tip;
    tapDirection = push.normalized();
    tapDuration = elapsed(begin.time, turn.time);
    return true;
}

} // namespace Leap
