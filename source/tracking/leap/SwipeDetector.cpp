#include "tracking/leap/SwipeDetector.h"

#include "tracking/leap/Elapsed.h"

namespace Leap
{

namespace
{
/** Turning back and hesitating are only noticed once the stroke is this long, so
    that jitter at rest does not count as a turn. */
constexpr float turnFreeLength = 5.0f;
/** A swipe also ends when the tip slows below this share of MinVelocity. */
constexpr float stallFraction = 0.1f;
/** A swipe's direction is that of the tip's movement over this long (microseconds). */
constexpr std::int64_t directionWindow = 90000;
/** Without velocities from the tracker, speed is measured over about this long
    (microseconds): long enough that one frame's jitter does not count as speed. */
constexpr std::int64_t speedWindow = 30000;
/** MinVelocity counts once the tip has kept it up this long (microseconds): the
    speed of a stroke, not of one frame's spike. */
constexpr std::int64_t sustainTime = 15000;
/** Below this share of MinVelocity the tip is at rest and cannot hesitate. */
constexpr float restFraction = 0.1f;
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

const SwipeDetector::Recent& SwipeDetector::recentBack(std::int64_t now,
                                                       std::int64_t window) const noexcept
{
    std::size_t age = 1;
    while (age < recentUsed)
    {
        const Recent& older = recent[(recentNext + recentCount - age - 1) % recentCount];
        if (elapsed(older.time, now) > window)
            break;
        ++age;
    }
    return recent[(recentNext + recentCount - age) % recentCount];
}

float SwipeDetector::speedOf(const Sample& sample) const noexcept
{
    // Speed along the stroke, once it has a direction; before that, plain speed.
    const Vector displacement = sample.tip - start;
    const float length = displacement.magnitude();
    const Vector along = length > turnFreeLength ? displacement / length : Vector{};

    Vector velocity = sample.velocity;
    if (!(velocity.magnitudeSquared() > 0.0f) || !velocity.isValid())
    {
        const Recent& from = recentBack(sample.time, speedWindow);
        const float seconds = static_cast<float>(elapsed(from.time, sample.time)) * 1.0e-6f;
        velocity = seconds > 0.0f ? (sample.tip - from.tip) / seconds : Vector{};
    }
    return length > turnFreeLength ? velocity.dot(along) : velocity.magnitude();
}

void SwipeDetector::restart(bool circling) noexcept
{
    // The stroke ended at the previous sample and a new one starts there.
    active = false;
    spoiled = circling;
    start = previous;
    strokeStartTime = previousTime;
    travelled = 0.0f;
    peakSpeed = 0.0f;
    fastSince = -1;
    fastEnough = false;
}

SwipeDetector::Phase SwipeDetector::step(const Sample& sample, float minLength,
                                         float minVelocity) noexcept
{
    if (!hasSample)
    {
        hasSample = true;
        start = previous = sample.tip;
        strokeStartTime = previousTime = sample.time;
        spoiled = sample.handCircling;
        remember(sample.time, sample.tip);
        return Phase::none;
    }
    if (sample.time <= previousTime)
        return active ? Phase::update : Phase::none; // a repeated or out-of-order sample

    const Vector tip = sample.tip;
    const Vector stepVector = tip - previous;
    const Vector displacement = tip - start;
    const bool directed = displacement.magnitude() > turnFreeLength;
    currentSpeed = speedOf(sample);
    spoiled = spoiled || sample.handCircling;

    Phase phase = Phase::none;
    const bool turnedBack = directed && stepVector.dot(displacement) < 0.0f;
    const bool stalled = active && currentSpeed < minVelocity * stallFraction;
    const bool hesitated = !active && directed && !fastEnough &&
                           peakSpeed > restFraction * minVelocity &&
                           currentSpeed < (1.0f - hesitation) * peakSpeed;
    if (turnedBack || stalled || hesitated)
    {
        // A swipe in progress stops with its last values.
        phase = active ? Phase::stop : Phase::none;
        restart(sample.handCircling);
        travelled = stepVector.magnitude();
    }
    else
    {
        travelled += stepVector.magnitude();
        if (directed && currentSpeed > peakSpeed)
            peakSpeed = currentSpeed;
        if (!directed || currentSpeed < minVelocity)
            fastSince = -1;
        else if (fastSince < 0)
            fastSince = previousTime;
        else if (elapsed(fastSince, sample.time) >= sustainTime)
            fastEnough = true;
        if (active)
            phase = Phase::update;
        else if (!spoiled && sample.mayStart && fastEnough && travelled >= minLength &&
                 displacement.magnitude() >= minStraightness * travelled)
        {
            active = true;
            phase = Phase::start;
            swipeStart = start;
            swipeStartTime = strokeStartTime;
            // The direction the tip was going when the swipe was recognised; the
            // slowing end of a stroke often curls away from it.
            Vector from = tip;
            for (std::size_t age = 1; age <= recentUsed; ++age)
            {
                const Recent& r = recent[(recentNext + recentCount - age) % recentCount];
                if (elapsed(r.time, sample.time) > directionWindow || r.time < strokeStartTime)
                    break;
                from = r.tip;
            }
            swipeDirection = (tip - from).normalized();
        }
        if (active)
            swipePosition = tip;
    }
    remember(sample.time, tip);
    previous = tip;
    previousTime = sample.time;
    return phase;
}

} // namespace Leap
