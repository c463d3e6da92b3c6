/*
 * Indexes the gestures of one shared frame; each Gesture returned holds the frame data itself, so
 * it stays usable after the list is gone.
 */
#include "tracking/leap/GestureList.h"

namespace Leap
{

GestureList::GestureList(SharedFrameData frameData)
    : data(std::move(frameData))
{
}

int GestureList::count() const noexcept
{
    return data != nullptr ? static_cast<int>(data->gestures.size()) : 0;
}

Gesture GestureList::operator[](int index) const
{
    if (index < 0 || index >= count())
        return {};
    return Gesture(data, &data->gestures[static_cast<std::size_t>(index)]);
}

} // namespace Leap
