#pragma once

#include <cmath>

namespace Leap
{

/** A 3D vector in the controller's frame of reference: millimetres, +x to the
    user's right, +y up, +z toward the user. */
struct Vector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector() noexcept = default;
    constexpr Vector(float xValue, float yValue, float zValue) noexcept
        : x(xValue)
        , y(yValue)
        , z(zValue)
    {
    }

    static constexpr Vector zero() noexcept { return {}; }
    static constexpr Vector xAxis() noexcept { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector yAxis() noexcept { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector zAxis() noexcept { return {0.0f, 0.0f, 1.0f}; }

    float magnitudeSquared() const noexcept { return x * x + y * y + z * z; }
    float magnitude() const noexcept { return std::sqrt(magnitudeSquared()); }
    float distanceTo(const Vector& other) const noexcept { return (*this - other).magnitude(); }

    float dot(const Vector& other) const noexcept
    {
        return x * other.x + y * other.y + z * other.z;
    }

    Vector cross(const Vector& other) const noexcept
    {
        return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
    }

    /** The unit vector in this direction; a zero vector stays zero. */
    Vector normalized() const noexcept
    {
        const float length = magnitude();
        return length > 0.0f ? Vector{x / length, y / length, z / length} : Vector{};
    }

    /** The angle to another vector in radians (0 to pi); 0 when either has length 0. */
    float angleTo(const Vector& other) const noexcept;

    /** Rotation about the x axis, atan2(y, -z). */
    float pitch() const noexcept { return std::atan2(y, -z); }
    /** Rotation about the y axis, atan2(x, -z). */
    float yaw() const noexcept { return std::atan2(x, -z); }
    /** Rotation about the z axis, atan2(x, -y). */
    float roll() const noexcept { return std::atan2(x, -y); }

    /** True when all three components are finite. */
    bool isValid() const noexcept
    {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
    }

    float operator[](int index) const noexcept { return index == 0 ? x : (index == 1 ? y : z); }

    Vector operator+(const Vector& o) const noexcept { return {x + o.x, y + o.y, z + o.z}; }
    Vector operator-(const Vector& o) const noexcept { return {x - o.x, y - o.y, z - o.z}; }
    Vector operator-() const noexcept { return {-x, -y, -z}; }
    Vector operator*(float s) const noexcept { return {x * s, y * s, z * s}; }
    Vector operator/(float s) const noexcept { return {x / s, y / s, z / s}; }
    Vector& operator+=(const Vector& o) noexcept { return *this = *this + o; }
    Vector& operator-=(const Vector& o) noexcept { return *this = *this - o; }
    Vector& operator*=(float s) noexcept { return *this = *this * s; }
    Vector& operator/=(float s) noexcept { return *this = *this / s; }
    bool operator==(const Vector& o) const noexcept { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector& o) const noexcept { return !(*this == o); }
};

inline Vector operator*(float s, const Vector& v) noexcept
{
    return v * s;
}

} // namespace Leap
