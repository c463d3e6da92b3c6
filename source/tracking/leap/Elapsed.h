#pragma once

#include <cstdint>
#include <limits>

namespace Leap
{

/** Microseconds from earlier to later controller time: 0 when later is not after
    earlier, and never overflowing however far apart the two lie. */
inline std::int64_t elapsed(std::int64_t earlier, std::int64_t later) noexcept
{
    if (later <= earlier)
        return 0;
    const auto difference = static_cast<std::uint64_t>(later) - static_cast<std::uint64_t>(earlier);
    constexpr auto most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(difference < most ? difference : most);
}

} // namespace Leap
