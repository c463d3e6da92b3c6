#pragma once

namespace Leap
{

/** How long to wait before the next attempt to reach the tracking service: the
    first wait is short, each further one twice the last, up to a ceiling, so that
    a service that comes back is found soon and one that stays away costs nearly
    nothing. A connection that works (one that delivered frames) starts the waits
    over. */
class RetryBackoff
{
public:
    RetryBackoff(int firstMs, int longestMs) noexcept
        : first(firstMs > 0 ? firstMs : 1)
        , longest(longestMs > first ? longestMs : first)
        , upcoming(first)
    {
    }

    /** The wait before this attempt; the one after will be longer. */
    int next() noexcept
    {
        const int wait = upcoming;
        upcoming = upcoming > longest / 2 ? longest : upcoming * 2;
        return wait;
    }

    void reset() noexcept { upcoming = first; }

private:
    int first, longest, upcoming;
};

} // namespace Leap
