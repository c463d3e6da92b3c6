/*
 * Fits a circle to 3D points and measures the angle they sweep around it. fit takes the plane
 * normal from a supplied vector area rather than from the points, projects the points onto a basis
 * of that plane, solves Kasa's algebraic least-squares fit for centre and radius, and scores the
 * fit by in-plane residual and out-of-plane spread, both relative to the radius. measureSweep then
 * sums signed angles between consecutive points.
 */
#include "tracking/leap/CircleFit.h"

#include <cmath>

namespace Leap
{

namespace
{
constexpr float pi = 3.14159265f;

/** atan2 by a minimax polynomial; the sweep sums many of them, so it needs to be
    fast rather than exact to the last bit. */
float fastAtan2(float y, float x) noexcept
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    // A zero vector yields 0, so angleAbout adds no turn for a point at the centre.
    if (ax == 0.0f && ay == 0.0f)
        return 0.0f;
    const bool steep = ay > ax;
    const float t = steep ? ax / ay : ay / ax;
    const float t2 = t * t;
    float a =
        t *
        (0.99997726f +
         t2 * (-0.33262347f +
               t2 * (0.19354346f + t2 * (-0.11643287f + t2 * (0.05265332f - t2 * 0.01172120f)))));
    // For steep input atan(ay / ax) = pi / 2 - atan(ax / ay); the signs then pick the quadrant, so
    // (y, x) = (1, -1) gives t = 1, a ≈ pi / 4, then pi - pi / 4 = 3pi / 4.
    if (steep)
        a = 0.5f * pi - a;
    if (x < 0.0f)
        a = pi - a;
    return y < 0.0f ? -a : a;
}
} // namespace

float CircleFit::angleAbout(Vector a, Vector b, Vector axis) noexcept
{
    // The sine term (a x b) · axis and the cosine term a · b share the factor |a||b|, so neither
    // vector needs normalising; positive means counterclockwise seen from the axis tip.
    return fastAtan2(a.cross(b).dot(axis), a.dot(b));
}

CircleFit CircleFit::fit(const Vector* points, std::size_t count, Vector areaVector) noexcept
{
    CircleFit result;
    const float area = areaVector.magnitude();
    // The negated comparison also rejects a NaN area; result stays invalid.
    if (count < 3 || !(area > 0.0f))
        return result;
    const Vector n = areaVector / area;

    // A basis of the plane.
    const Vector helper = std::fabs(n.x) < 0.6f ? Vector::xAxis() : Vector::yAxis();
    const Vector u = n.cross(helper).normalized();
    const Vector v = n.cross(u);

    Vector mean;
    for (std::size_t i = 0; i < count; ++i)
        mean += points[i];
    mean /= static_cast<float>(count);

    // Kasa's algebraic fit on centred plane coordinates: the centre (a, b)
    // solves [suu suv; suv svv] (a, b) = (suz, svz) / 2 with z = u^2 + v^2.
    double suu = 0, suv = 0, svv = 0, suz = 0, svz = 0, sz = 0, sh = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const Vector d = points[i] - mean;
        const double pu = d.dot(u), pv = d.dot(v), h = d.dot(n);
        const double z = pu * pu + pv * pv;
        suu += pu * pu;
        suv += pu * pv;
        svv += pv * pv;
        suz += pu * z;
        svz += pv * z;
        sz += z;
        sh += h * h;
    }
    const double det = suu * svv - suv * suv;
    // Scaled by the squared spread so the collinearity test does not depend on units.
    if (!(det > 1.0e-9 * (suu + svv) * (suu + svv)))
        return result; // the points lie on a line
    const double a = 0.5 * (svv * suz - suv * svz) / det;
    const double b = 0.5 * (suu * svz - suv * suz) / det;
    // From (u - a)^2 + (v - b)^2 = r^2 summed over centred points, where u and v average to zero.
    const double radiusSquared = a * a + b * b + sz / static_cast<double>(count);
    if (!(radiusSquared > 0.0))
        return result;
    const float r = static_cast<float>(std::sqrt(radiusSquared));
    const Vector c = mean + u * static_cast<float>(a) + v * static_cast<float>(b);

    float squares = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
    {
        Vector d = points[i] - c;
        // Only in-plane distance counts here; the out-of-plane spread goes into flatness through
        // sh.
        d -= n * d.dot(n);
        const float off = d.magnitude() - r;
        squares += off * off;
    }

    result.valid = std::isfinite(r) && c.isValid();
    result.center = c;
    result.normal = n;
    result.radius = r;
    // Radius 20 mm with 1 mm rms error gives residual 0.05.
    result.residual = std::sqrt(squares / static_cast<float>(count)) / r;
    result.flatness = static_cast<float>(std::sqrt(sh / static_cast<double>(count))) / r;
    return result;
}

void CircleFit::measureSweep(const Vector* points, std::size_t count) noexcept
{
    float angle = 0.0f;
    Vector previous;
    for (std::size_t i = 0; i < count; ++i)
    {
        Vector d = points[i] - center;
        d -= normal * d.dot(normal);
        if (i > 0)
            angle += angleAbout(previous, d, normal);
        previous = d;
    }
    valid = valid && std::isfinite(angle);
    // Flipping the normal makes the sweep positive about it, so the normal carries the turning
    // direction.
    if (angle < 0.0f)
        normal = -normal;
    sweep = std::fabs(angle);
}

} // namespace Leap
