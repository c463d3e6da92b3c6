#include "tracking/leap/SwipeDetector.h"

#include "tracking/leap/Elapsed.h"

namespace Leap
{

namespace
{
/** Turning back is only noticed once the stroke is this long, so that jitter at
    rest does not count as a turn. */
constexpr float turnFreeLength = 5.0f;
/** A swipe also ends when the tip slows below this share of MinVelocity. */
constexpr float stallFraction = 0.1f;
/** A swipe's direction is that of the tip's movement over this long (microseconds). */
constexpr std::int64_t directionWindow = 90000;
} // namespace

void SwipeDetector::reset() noexcept
{
    *this = SwipeDetector();
}

void SwipeDetector::remember(std::int64_t time, Vector tip) noexcept
{
    recent[recentNext] = {time, tip};
    recentNext = (recentNext + 1) % recentCount;
    if (recentUsed < recentCount)
        ++recentUsed;
}

Vector SwipeDetector::recentMovement(std::int64_t now, Vector tip) const noexcept
{
    Vector from = tip;
    for (std::size_t age = 1; age <= recentUsed; ++age)
    {
        const Sample& sample = recent[(recentNext + recentCount - age) % recentCount];
        if (elapsed(sample.time, now) > directionWindow)
            break;
        from = sample.tip;
    }
    return tip - from;
}

SwipeDetector::Phase SwipeDetector::step(std::int64_t time, Vector tip, float minLength,
                                         float minVelocity, bool allowStart) noexcept
{
    if (!hasSample)
    {
        hasSample = true;
        start = previous = tip;
        strokeStartTime = previousTime = time;
        remember(time, tip);
        return Phase::none;
    }
    if (time <= previousTime)
        return active ? Phase::update : Phase::none; // a repeated or out-of-order sample

    const Vector stepVector = tip - previous;
    const float seconds = static_cast<float>(elapsed(previousTime, time)) * 1.0e-6f;
    currentSpeed = stepVector.magnitude() / seconds;
    const Vector displacement = tip - start;

    Phase phase = Phase::none;
    const bool turnedBack =
        displacement.magnitude() > turnFreeLength && stepVector.dot(displacement) < 0.0f;
    const bool stalled = active && currentSpeed < minVelocity * stallFraction;
    if (turnedBack || stalled)
    {
        // The stroke ended at the previous sample and a new one starts there. A
        // swipe in progress stops with its last values.
        phase = active ? Phase::stop : Phase::none;
        active = false;
        start = previous;
        strokeStartTime = previousTime;
        peakSpeed = currentSpeed;
        recentUsed = 0;
        remember(previousTime, previous);
    }
    else
    {
        remember(time, tip);
        if (currentSpeed > peakSpeed)
            peakSpeed = currentSpeed;
        if (active)
            phase = Phase::update;
        else if (allowStart && displacement.magnitude() >= minLength && peakSpeed >= minVelocity)
        {
            active = true;
            phase = Phase::start;
            swipeStart = start;
            swipeStartTime = strokeStartTime;
            // The direction the tip was going when the swipe was recognised; the
            // slowing end of a stroke often curls away from it.
            swipeDirection = recentMovement(time, tip).normalized();
        }
        if (active)
            swipePosition = tip;
    }
    previous = tip;
    previousTime = time;
    return phase;
}

} // namespace Leap
