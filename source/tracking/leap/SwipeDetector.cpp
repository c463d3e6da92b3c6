#include "tracking/leap/SwipeDetector.h"

#include "tracking/leap/Elapsed.h"

namespace Leap
{

namespace
{
/** Speed is measured over about this long (microseconds): a few frames at any
    frame rate a tracker runs at, so that one frame's jitter (a millimetre or
    two) does not count as speed, yet short against a stroke of a tenth of a
    second. */
constexpr std::int64_t speedWindow = 30000;
/** A stroke has a line once it is this long (mm); before that, which way it goes
    is jitter. */
constexpr float lineLength = 5.0f;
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

Vector SwipeDetector::recentVelocity(std::int64_t now, Vector tip) const noexcept
{
    // The oldest remembered sample within the window, or the newest before it
    // when frames come further apart than the window.
    std::size_t age = 1;
    while (age < recentUsed)
    {
        const Recent& older = recent[(recentNext + recentCount - age - 1) % recentCount];
        if (elapsed(older.time, now) > speedWindow)
            break;
        ++age;
    }
    const Recent& from = recent[(recentNext + recentCount - age) % recentCount];
    const float seconds = static_cast<float>(elapsed(from.time, now)) * 1.0e-6f;
    return seconds > 0.0f ? (tip - from.tip) / seconds : Vector{};
}

void SwipeDetector::restart(std::int64_t time, Vector tip) noexcept
{
    active = false;
    moving = false;
    fast = false;
    start = tip;
    strokeStartTime = time;
    travelled = 0.0f;
}

SwipeDetector::Phase SwipeDetector::step(const Sample& sample, float minLength, float minVelocity,
                                         const RecogniserTuning& tuning) noexcept
{
    if (!hasSample)
    {
        hasSample = true;
        previous = sample.tip;
        previousTime = sample.time;
        restart(sample.time, sample.tip);
        remember(sample.time, sample.tip);
        return Phase::none;
    }
    if (sample.time <= previousTime)
        return active ? Phase::update : Phase::none; // a repeated or out-of-order sample

    const Vector tip = sample.tip;
    const Vector velocity = recentVelocity(sample.time, tip);
    const float restSpeed = tuning.swipeRest * minVelocity;

    Phase phase = Phase::none;
    if (moving)
    {
        const Vector displacement = tip - start;
        const float length = displacement.magnitude();
        const float path = travelled + tip.distanceTo(previous);
        const bool lined = length > lineLength;
        const Vector along = lined ? displacement / length : velocity.normalized();
        currentSpeed = lined ? velocity.dot(along) : velocity.magnitude();
        // The stroke ends where the tip turns back, comes to rest or heads off
        // across its line, and before it is a swipe also where it bends away from
        // its line; it ended at the previous sample. A swipe may curve a little as
        // it slows down: it goes on while the tip still moves along its line.
        const float speed = velocity.magnitude();
        const bool headedOff =
            lined && speed > restSpeed && currentSpeed < tuning.swipeHeading * speed;
        const bool bent = !active && lined && length < tuning.swipeStraightness * path;
        if (currentSpeed < restSpeed || headedOff || bent)
        {
            phase = active ? Phase::stop : Phase::none;
            restart(previousTime, previous);
        }
        else
        {
            travelled = path;
            fast = fast || currentSpeed >= minVelocity;
            if (active)
                phase = Phase::update;
            else if (sample.mayStart && fast && length >= minLength)
            {
                active = true;
                phase = Phase::start;
                swipeStart = start;
                swipeStartTime = strokeStartTime;
            }
            if (active)
            {
                swipeDirection = along;
                swipePosition = tip;
            }
        }
    }
    if (!moving)
    {
        currentSpeed = velocity.magnitude();
        if (currentSpeed >= restSpeed)
        {
            // Set off: the stroke begins at the last sample at rest.
            moving = true;
            travelled = tip.distanceTo(previous);
            start = previous;
            strokeStartTime = previousTime;
        }
    }

    remember(sample.time, tip);
    previous = tip;
    previousTime = sample.time;
    return phase;
}

} // namespace Leap
