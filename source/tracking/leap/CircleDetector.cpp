#include "tracking/leap/CircleDetector.h"

#include <algorithm>
#include <cmath>

namespace Leap
{

namespace
{
constexpr float twoPi = 6.2831853f;
/** Slower tips (mm/s) do not update the direction of movement. */
constexpr float minTurningSpeed = 30.0f;
/** A larger turn between two movements (radians) is a corner, not a circle. */
constexpr float maxTurnPerStep = 1.05f;
/** A circle ends when the tip has not moved for this long (microseconds). */
constexpr std::int64_t restTimeout = 150000;
/** The furthest tip of a circle may lie this many times as far from the middle
    as the nearest (an arc short of a full turn has its middle off centre). */
constexpr float maxRoundness = 3.0f;
/** Turning back by more than this (radians) from the largest arc ends a circle. */
constexpr float maxTurnBack = 0.5f;
} // namespace

void CircleDetector::reset() noexcept
{
    *this = CircleDetector();
}

void CircleDetector::restart(std::int64_t time, Vector tip) noexcept
{
    active = false;
    axis = positionSum = Vector{};
    arc = maxArc = pathLength = 0.0f;
    samples = 0;
    arcStartTime = time;
    pathUsed = 0;
    remember(tip);
}

void CircleDetector::remember(Vector tip) noexcept
{
    positionSum += tip;
    ++samples;
    path[pathNext] = tip;
    pathNext = (pathNext + 1) % pathCapacity;
    if (pathUsed < pathCapacity)
        ++pathUsed;
}

bool CircleDetector::isRound() const noexcept
{
    Vector middle;
    for (std::size_t i = 0; i < pathUsed; ++i)
        middle += path[i];
    middle /= static_cast<float>(pathUsed);
    float nearest = 1.0e9f, furthest = 0.0f;
    for (std::size_t i = 0; i < pathUsed; ++i)
    {
        const float distance = path[i].distanceTo(middle);
        nearest = std::min(nearest, distance);
        furthest = std::max(furthest, distance);
    }
    return furthest <= nearest * maxRoundness;
}

float CircleDetector::currentRadius() const noexcept
{
    // Along a circle the path is the radius times the angle turned.
    return arc > 0.0f ? pathLength / arc : 0.0f;
}

CircleDetector::Phase CircleDetector::report(Phase phase) noexcept
{
    if (phase == Phase::start || phase == Phase::update)
    {
        reported.normal = axis.normalized();
        reported.center = samples > 0 ? positionSum / static_cast<float>(samples) : Vector{};
        reported.radius = currentRadius();
        reported.progress = std::max(arc, 0.0f) / twoPi;
        reported.startTime = arcStartTime;
    }
    return phase;
}

CircleDetector::Phase CircleDetector::step(std::int64_t time, Vector tip, float minRadius,
                                           float minArc) noexcept
{
    if (!hasSample)
    {
        hasSample = true;
        previous = tip;
        previousTime = lastMoveTime = time;
        restart(time, tip);
        return Phase::none;
    }
    if (time <= previousTime)
        return active ? report(Phase::update) : Phase::none;

    const Vector movement = tip - previous;
    const float seconds = static_cast<float>(time - previousTime) * 1.0e-6f;
    const float speed = movement.magnitude() / seconds;
    previousTime = time;

    if (speed < minTurningSpeed)
    {
        // Resting: keep the last direction; a long rest ends the circle.
        if (time - lastMoveTime > restTimeout)
        {
            const bool wasActive = active;
            hasTangent = false;
            restart(time, tip);
            previous = tip;
            return wasActive ? Phase::stop : Phase::none;
        }
        return active ? report(Phase::update) : Phase::none;
    }

    lastMoveTime = time;
    previous = tip;
    const Vector newTangent = movement / movement.magnitude();
    if (!hasTangent)
    {
        hasTangent = true;
        tangent = newTangent;
        restart(time, tip);
        return Phase::none;
    }

    const Vector turn = tangent.cross(newTangent);
    const float angle = tangent.angleTo(newTangent);
    tangent = newTangent;

    // Turning counts toward the circle's own sense (the sum of the turns so far)
    // and against it; turning back a good way, or round a corner, ends it.
    const float signedAngle = turn.dot(axis) < 0.0f ? -angle : angle;
    const bool corner = angle > maxTurnPerStep;
    const bool turnedBack = maxArc - (arc + signedAngle) > maxTurnBack;
    if (corner || turnedBack)
    {
        const bool wasActive = active;
        restart(time, tip);
        return wasActive ? Phase::stop : Phase::none;
    }

    axis += turn;
    arc += signedAngle;
    maxArc = std::max(maxArc, arc);
    pathLength += movement.magnitude();
    remember(tip);

    if (active)
        return report(Phase::update);
    if (arc >= minArc && currentRadius() >= minRadius && isRound())
    {
        active = true;
        return report(Phase::start);
    }
    return Phase::none;
}

} // namespace Leap
