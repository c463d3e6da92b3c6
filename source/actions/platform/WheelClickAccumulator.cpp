#include "actions/platform/WheelClickAccumulator.h"

#include <cstdlib>

namespace korvana
{

WheelClickAccumulator::WheelClickAccumulator(int perClick)
    : pixelsPerClick(perClick > 0 ? perClick : 1)
{
}

int WheelClickAccumulator::take(long long& remainder, int pixels, int perClick)
{
    // A change of direction drops what was left over the other way.
    if ((remainder > 0 && pixels < 0) || (remainder < 0 && pixels > 0))
        remainder = 0;

    remainder += pixels;
    const auto clicks = remainder / perClick; // truncates toward zero
    remainder -= clicks * perClick;
    return (int)clicks;
}

WheelClickAccumulator::Clicks WheelClickAccumulator::add(int verticalPixels, int horizontalPixels)
{
    Clicks clicks;
    clicks.vertical = take(verticalRemainder, verticalPixels, pixelsPerClick);
    clicks.horizontal = take(horizontalRemainder, horizontalPixels, pixelsPerClick);
    return clicks;
}

} // namespace korvana
