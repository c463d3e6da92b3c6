#pragma once

#include "tracking/leap/CircleFit.h"
#include "tracking/leap/RecogniserTuning.h"
#include "tracking/leap/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Leap
{

/** Follows one pointable's circling. The tip's recent path is searched for an
    arc that a circle fits well: the plane and a least-squares circle are fitted
    to it and the angle swept around the centre is measured. Once that angle
    reaches MinArc on a circle of at least MinRadius, a circle starts; it grows
    as long as the tip goes on round the centre and stops a short while after
    it no longer does. Any finger may circle,
    the thumb too, and several at once (a hand that circles as a whole); a
    curled finger draws no circle. */
class CircleDetector
{
public:
    enum class Phase
    {
        none,
        start,
        update,
        stop
    };

    /** One sample of the finger. extended is false for a curled finger, which
        ends a circle in progress; mayStart false keeps a new circle from starting
        without ending one in progress. */
    struct Sample
    {
        std::int64_t time = 0;
        Vector tip;
        bool extended = true;
        bool mayStart = true;
    };

    void reset() noexcept;

    /** tuning gives how closely the path must keep to a circle and how fast a
        circle may go round. */
    Phase step(const Sample& sample, float minRadius, float minArc,
               const RecogniserTuning& tuning) noexcept;

    /** True from the moment an arc is complete until the circle stops. */
    bool isActive() const noexcept { return active; }
    /** Unit normal by the right-hand rule: along the finger for clockwise turning
        as the user sees it. */
    Vector normal() const noexcept { return reported.normal; }
    Vector center() const noexcept { return reported.center; }
    float radius() const noexcept { return reported.radius; }
    /** Completed turns; 1 at the stop, as the tracking service reports it. */
    float progress() const noexcept { return reported.progress; }
    std::int64_t startTime() const noexcept { return reported.startTime; }

private:
    struct Point
    {
        std::int64_t time;
        Vector tip;
        /** Running sums from the first point: path length, and the sum of
            p[i-1] x p[i] (relative to the anchor), from which the vector area of
            any stretch of the path follows. */
        double length;
        double area[3];
    };

    struct Values
    {
        Vector normal, center;
        float radius = 0.0f, progress = 0.0f;
        std::int64_t startTime = 0;
    };

    static constexpr std::size_t capacity = 128;
    static constexpr std::size_t maxFitPoints = 24;

    const Point& back(std::size_t age) const noexcept
    {
        return points[(next + capacity - 1 - age) % capacity];
    }
    void remember(const Sample& sample) noexcept;
    Vector areaOf(std::size_t oldestAge) const noexcept;
    std::size_t ageForLength(double length) const noexcept;
    /** The tip's highest speed along the path from oldestAge on (mm/s). */
    double fastestSpeed(std::size_t oldestAge) const noexcept;
    /** The fit is a circle at all: close to one and in a plane. */
    static bool isRound(const CircleFit& fit, const RecogniserTuning& tuning) noexcept;
    CircleFit fitBack(std::size_t oldestAge, const RecogniserTuning& tuning) const noexcept;
    Phase search(std::int64_t now, float minRadius, float minArc,
                 const RecogniserTuning& tuning) noexcept;
    Phase follow(std::int64_t now, Vector tip, float minRadius,
                 const RecogniserTuning& tuning) noexcept;
    /** Ends the circle; keepSinceGrowth keeps the path since it last grew for
        the next one. */
    Phase end(bool keepSinceGrowth) noexcept;

    std::array<Point, capacity> points{};
    std::size_t next = 0, count = 0;
    Vector anchor;
    double lengthAtSearch = 0.0;
    bool skipSearch = false;

    bool active = false;
    CircleFit circle;
    float turns = 0.0f, grownTo = 0.0f, startRadius = 0.0f;
    std::int64_t arcStartTime = 0, lastGrowth = 0;
    Values reported;
};

} // namespace Leap
