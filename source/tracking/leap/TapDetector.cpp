#include "tracking/leap/TapDetector.h"

namespace Leap
{

void TapDetector::reset() noexcept
{
    next = count = 0;
    lastTapTime = 0;
}

bool TapDetector::step(std::int64_t time, Vector tip, float minVelocity, float historySeconds,
                       float minDistance) noexcept
{
    if (count > 0 && time <= sampleBack(0).time)
        return false;
    samples[next] = {time, tip};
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
    if (!(turn > now && turn >= before))
        return false;
    return evaluate(minVelocity, historySeconds, minDistance);
}

bool TapDetector::evaluate(float minVelocity, float historySeconds, float minDistance) noexcept
{
    const Sample& turn = sampleBack(1);
    const auto history = static_cast<std::int64_t>(historySeconds * 1.0e6f);
    if (lastTapTime != 0 && turn.time - lastTapTime <= history)
        return false; // one tap per push

    // Walk back over the history window, finding where the push began and how
    // fast the tip went.
    std::size_t age = 1;
    float peakSpeed = 0.0f;
    while (age + 1 < count && turn.time - sampleBack(age + 1).time <= history)
    {
        const Sample& later = sampleBack(age);
        const Sample& earlier = sampleBack(age + 1);
        const float seconds = static_cast<float>(later.time - earlier.time) * 1.0e-6f;
        const float speed = (later.tip - earlier.tip).dot(axis) / seconds;
        if (speed > peakSpeed)
            peakSpeed = speed;
        ++age;
    }
    const Sample& begin = sampleBack(age);
    const Vector push = turn.tip - begin.tip;
    const float along = push.dot(axis);
    const float across = (push - axis * along).magnitude();
    if (along < minDistance || peakSpeed < minVelocity || across > along)
        return false;

    lastTapTime = turn.time;
    tapPosition = turn.tip;
    tapDirection = push.normalized();
    tapDuration = turn.time - begin.time;
    return true;
}

} // namespace Leap
