#include "tracking/leap/CircleDetector.h"

#include "tracking/leap/Elapsed.h"

#include <algorithm>
#include <cmath>

namespace Leap
{

namespace
{
constexpr float twoPi = 6.2831853f;
/** Only this much of the path is searched for an arc (microseconds); a slow
    circle of one turn a second sweeps MinArc well within it. */
constexpr std::int64_t searchSpan = 1200000;
/** The path is searched again once the tip has moved this far (mm), and at most
    every other frame. */
constexpr double searchStep = 0.5;
/** The shortest stretch searched, as a share of the path MinArc takes at MinRadius. */
constexpr float shortestStretch = 0.8f;
/** Each longer stretch searched is this many times as long. */
constexpr double stretchGrowth = 1.5;
/** A stretch is fitted only when it encloses a good share of the area a circle
    of its length would (4 pi area / perimeter^2, the chord closing the arc): a
    cheap test that leaves out straight, zigzag and thinly looping paths. */
constexpr float minRoundness = 0.55f;
/** Fits tried per frame at most. */
constexpr int maxFitsPerFrame = 2;
/** The distance from the circle's plane that the tracker's own jitter makes on
    its own (mm): below it any path counts as flat. */
constexpr float flatJitter = 0.5f;
/** Wider arcs are the arm sweeping rather than a finger circling (mm), unless
    MinRadius asks for wide circles. */
constexpr float widestRadius = 50.0f;
/** While following, the tip counts as going round as long as it stays within
    this many radii of the centre. */
constexpr float followReach = 1.7f;
/** A refit whose radius differs from the radius the circle started with by more
    than this factor is no longer the same circle (a spiral of a few turns stays
    well within it). */
constexpr float maxRadiusChange = 2.0f;
/** The tip's speed along an arc is measured over at least this long
    (microseconds): a few frames. */
constexpr std::int64_t speedSpan = 25000;
/** Growth smaller than this (turns) is jitter. */
constexpr float minGrowth = 0.005f;
/** A circle stops when it has not grown for longer than this (microseconds). */
constexpr std::int64_t stopAfter = 200000;
} // namespace

void CircleDetector::reset() noexcept
{
    next = count = 0;
    lengthAtSearch = 0.0;
    active = false;
    turns = 0.0f;
    reported = {};
}

void CircleDetector::remember(const Sample& sample) noexcept
{
    Point p{sample.time, sample.tip, 0.0, {0, 0, 0}};
    if (count == 0)
        anchor = sample.tip;
    else
    {
        const Point& previous = back(0);
        const Vector a = previous.tip - anchor, b = sample.tip - anchor;
        const Vector c = a.cross(b);
        p.length = previous.length + static_cast<double>(sample.tip.distanceTo(previous.tip));
        p.area[0] = previous.area[0] + c.x;
        p.area[1] = previous.area[1] + c.y;
        p.area[2] = previous.area[2] + c.z;
    }
    points[next] = p;
    next = (next + 1) % capacity;
    count = std::min(count + 1, capacity);
}

Vector CircleDetector::areaOf(std::size_t oldestAge) const noexcept
{
    // Half the sum of p[i-1] x p[i] along the stretch and back along its chord.
    const Point& newest = back(0);
    const Point& oldest = back(oldestAge);
    const Vector chord = (newest.tip - anchor).cross(oldest.tip - anchor);
    return Vector{static_cast<float>(newest.area[0] - oldest.area[0]) + chord.x,
                  static_cast<float>(newest.area[1] - oldest.area[1]) + chord.y,
                  static_cast<float>(newest.area[2] - oldest.area[2]) + chord.z} *
           0.5f;
}

std::size_t CircleDetector::ageForLength(double length) const noexcept
{
    // The youngest point at least length back along the path; count when none is.
    const double newest = back(0).length;
    std::size_t low = 1, high = count;
    while (low < high)
    {
        const std::size_t middle = (low + high) / 2;
        if (newest - back(middle).length >= length)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

double CircleDetector::fastestSpeed(std::size_t oldestAge) const noexcept
{
    // Over spans of at least speedSpan, so that one frame's jitter is no speed.
    double fastest = 0.0;
    std::size_t from = oldestAge;
    for (std::size_t to = oldestAge; to-- > 0;)
    {
        const std::int64_t span = elapsed(back(from).time, back(to).time);
        if (span < speedSpan)
            continue;
        while (from > to + 1 && elapsed(back(from - 1).time, back(to).time) >= speedSpan)
            --from;
        const std::int64_t used = elapsed(back(from).time, back(to).time);
        fastest = std::max(fastest, (back(to).length - back(from).length) * 1.0e6 / double(used));
    }
    return fastest;
}

bool CircleDetector::isRound(const CircleFit& fit, const RecogniserTuning& tuning) noexcept
{
    return fit.valid && fit.residual <= tuning.circleResidual &&
           fit.flatness * fit.radius <= std::max(tuning.circleFlatness * fit.radius, flatJitter);
}

CircleFit CircleDetector::fitBack(std::size_t oldestAge,
                                  const RecogniserTuning& tuning) const noexcept
{
    // Points spread evenly over the stretch, both ends included.
    std::array<Vector, maxFitPoints> chosen;
    const std::size_t used = std::min(oldestAge + 1, maxFitPoints);
    for (std::size_t k = 0; k < used; ++k)
        chosen[k] = back(oldestAge - (k * oldestAge + (used - 1) / 2) / (used - 1)).tip;
    CircleFit fit = CircleFit::fit(chosen.data(), used, areaOf(oldestAge));
    // Only a fit that is a circle at all has a sweep worth measuring.
    if (isRound(fit, tuning))
        fit.measureSweep(chosen.data(), used);
    return fit;
}

CircleDetector::Phase CircleDetector::search(std::int64_t now, float minRadius, float minArc,
                                             const RecogniserTuning& tuning) noexcept
{
    const Point& newest = back(0);
    if (count < 8 || newest.length - lengthAtSearch < searchStep || (skipSearch = !skipSearch))
        return Phase::none; // resting, or searched a frame ago
    lengthAtSearch = newest.length;

    // The oldest point still within the span searched.
    std::size_t oldest = count - 1;
    while (oldest > 0 && elapsed(back(oldest).time, now) > searchSpan)
        --oldest;
    const double available = newest.length - back(oldest).length;
    const double shortest = std::max(1.0, double(shortestStretch * minArc * minRadius));
    if (available < shortest)
        return Phase::none;

    // Stretches of the path back from the tip, longest first: the longest one
    // that a circle fits decides. Longer than a turn and a quarter of the widest
    // circle is no use.
    const float widest = std::max(widestRadius, 2.0f * minRadius);
    const double longest = std::min(available, 1.25 * double(twoPi * widest));
    std::array<double, 16> lengths;
    std::size_t stretches = 0;
    for (double length = shortest; length < longest && stretches + 1 < lengths.size();
         length *= stretchGrowth)
        lengths[stretches++] = length;
    lengths[stretches++] = longest;

    int fits = 0;
    std::size_t previousAge = oldest + 1;
    for (std::size_t i = stretches; i-- > 0 && fits < maxFitsPerFrame;)
    {
        const std::size_t age = std::min(oldest, ageForLength(lengths[i]));
        if (age == previousAge || age < 5)
            continue;
        previousAge = age;

        const Vector area = areaOf(age);
        const double length = newest.length - back(age).length;
        const double perimeter = length + double(newest.tip.distanceTo(back(age).tip));
        if (4.0 * 3.14159265 * double(area.magnitude()) < minRoundness * perimeter * perimeter)
            continue;
        ++fits;
        const CircleFit fit = fitBack(age, tuning);
        if (!isRound(fit, tuning) || fit.radius > widest)
            continue;
        if (fit.radius < minRadius)
            return Phase::none;
        if (fit.sweep < minArc)
        {
            // The arc lacks (minArc - sweep) radians: no circle completes before
            // the tip has gone a good part of that way round, so the path is
            // searched again only then.
            lengthAtSearch =
                newest.length +
                std::max(0.0, 0.5 * double((minArc - fit.sweep) * fit.radius) - searchStep);
            return Phase::none;
        }

        // A finger or a hand drawing a circle goes round a few times a second at
        // most; an arc swept faster is no circle drawn but the tip whipping
        // through the turn of a quick stroke, a hand flicking or rolling over, or
        // the tracker's jitter looping round a tip at rest. A longer stretch of
        // a real circle may still qualify.
        const float seconds = static_cast<float>(elapsed(back(age).time, now)) * 1.0e-6f;
        if (fit.sweep > tuning.circleTurnRate * twoPi * seconds)
            continue;
        // It goes round at a fairly even pace: a tip that whips through part of
        // the arc, or rests and then flicks round, draws no circle.
        if (fastestSpeed(age) > tuning.circleEvenness * length / double(seconds))
            continue;

        // The arc is complete: that is a circle, also if the tip goes no further
        // round. A finger that draws one circle and stops has drawn it (the
        // tracking service, too, reports such an arc and stops it a moment later).
        active = true;
        circle = fit;
        turns = grownTo = fit.sweep / twoPi;
        startRadius = fit.radius;
        arcStartTime = back(age).time;
        lastGrowth = now;
        reported = {circle.normal, circle.center, circle.radius, grownTo, now};
        return Phase::start;
    }
    return Phase::none;
}

CircleDetector::Phase CircleDetector::follow(std::int64_t now, Vector tip, float minRadius,
                                             const RecogniserTuning& tuning) noexcept
{
    const Vector n = circle.normal;
    Vector from = back(1).tip - circle.center;
    Vector to = tip - circle.center;
    from -= n * from.dot(n);
    to -= n * to.dot(n);
    const float turn = CircleFit::angleAbout(from, to, n);
    if (to.magnitude() > followReach * circle.radius)
        ; // off the circle: it does not grow
    else if ((turns += turn / twoPi) > grownTo + minGrowth)
    {
        // Jitter sways the angle to and fro; only going on round counts.
        grownTo = turns;
        lastGrowth = now;

        // The circle as the whole arc so far shows it, if that still fits.
        std::size_t age = 1;
        while (age + 1 < count && back(age + 1).time >= arcStartTime)
            ++age;
        const CircleFit fit = fitBack(age, tuning);
        if (isRound(fit, tuning) && fit.normal.dot(n) > 0.5f && fit.radius >= 0.5f * minRadius &&
            fit.radius >= startRadius / maxRadiusChange &&
            fit.radius <= startRadius * maxRadiusChange)
            circle = fit;
        reported = {circle.normal, circle.center, circle.radius, grownTo, reported.startTime};
        return Phase::update;
    }
    if (elapsed(lastGrowth, now) > stopAfter)
        return end(true);
    return Phase::update;
}

CircleDetector::Phase CircleDetector::end(bool keepSinceGrowth) noexcept
{
    const bool wasReported = active;
    active = false;
    // The service reports a finished circle as one full turn.
    reported.progress = 1.0f;
    // A new circle needs an arc of its own, but the way the tip went since it
    // last went round may be the start of one: a hand drawing circles shifts
    // their centre or size as it goes, and a finger may go on into another.
    std::size_t kept = 0;
    while (keepSinceGrowth && kept < count && back(kept).time > lastGrowth)
        ++kept;
    count = kept;
    if (count == 0)
        next = 0;
    lengthAtSearch = 0.0;
    return wasReported ? Phase::stop : Phase::none;
}

CircleDetector::Phase CircleDetector::step(const Sample& sample, float minRadius, float minArc,
                                           const RecogniserTuning& tuning) noexcept
{
    // A repeated or out-of-order sample changes nothing.
    if (!sample.tip.isValid() || (count > 0 && sample.time <= back(0).time))
        return active ? Phase::update : Phase::none;
    if (!sample.extended)
        return end(false);

    remember(sample);
    if (active)
        return follow(sample.time, sample.tip, minRadius, tuning);
    return sample.mayStart ? search(sample.time, minRadius, minArc, tuning) : Phase::none;
}

} // namespace Leap
