#pragma once

#include <cstdint>
#include <limits>

namespace Leap
{

/** Arithmetic on controller time (microseconds) and frame ids.

    A tracking service counts both upwards from zero in 64-bit integers, and the
    tools that write recordings go through JavaScript numbers, so neither ever
    leaves the range a double holds exactly. The frame parser refuses frames
    outside it; with that, any difference of two times and any time plus a
    few seconds stays far inside 64 bits. For frames that come from elsewhere
    (built in code), times are compared with elapsed() (Elapsed.h) and moved
    with add(), which saturate instead of overflowing. */
struct FrameTime
{
    /** The largest timestamp or frame id a service produces (2^53: about 285
        years in microseconds). */
    static constexpr std::int64_t maxValue = std::int64_t(1) << 53;

    static constexpr bool isValid(std::int64_t value) noexcept
    {
        return value >= 0 && value <= maxValue;
    }

    /** time + micros, clamped to the 64-bit range. */
    static constexpr std::int64_t add(std::int64_t time, std::int64_t micros) noexcept
    {
        std::int64_t result = 0;
        if (!__builtin_add_overflow(time, micros, &result))
            return result;
        return micros > 0 ? std::numeric_limits<std::int64_t>::max()
                          : std::numeric_limits<std::int64_t>::min();
    }
};

} // namespace Leap
