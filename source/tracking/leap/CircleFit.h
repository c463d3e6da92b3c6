#pragma once

#include "tracking/leap/Vector.h"

#include <cstddef>

namespace Leap
{

/** A circle fitted to a fingertip's path: the plane through the points, the
    least-squares circle in that plane and the angle the path sweeps around its
    centre. */
struct CircleFit
{
    bool valid = false;
    Vector center;
    /** Unit normal by the right-hand rule: the path turns counter-clockwise
        about it, so that the sweep is positive (once measured). */
    Vector normal;
    float radius = 0.0f;
    /** Root mean square of the points' distance from the circle, relative to the
        radius. */
    float residual = 0.0f;
    /** Root mean square of the points' distance from the plane, relative to the
        radius. */
    float flatness = 0.0f;
    /** Angle swept around the centre from the first point to the last (radians);
        measureSweep() finds it. */
    float sweep = 0.0f;

    /** Fits the points in path order. areaVector is the path's vector area (closed
        by its chord); it gives the plane's normal, which least squares on a short
        arc would not find reliably. Invalid for fewer than three points, a zero
        area or points on a line. */
    static CircleFit fit(const Vector* points, std::size_t count, Vector areaVector) noexcept;
    /** Measures the sweep of the same points around the fitted centre, and turns
        the normal round if they go clockwise about it. Apart from the fit: a fit
        that is no circle at all needs no sweep. */
    void measureSweep(const Vector* points, std::size_t count) noexcept;

    /** Angle from a to b about the unit axis, in -pi to pi, for vectors at right
        angles to it. Accurate to about 1e-5 radians. */
    static float angleAbout(Vector a, Vector b, Vector axis) noexcept;
};

} // namespace Leap
