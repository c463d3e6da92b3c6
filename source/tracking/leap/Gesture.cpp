/*
 * A Gesture is a view of one record inside a shared frame: holding the frame data keeps the record
 * alive, and a null record marks an invalid gesture. hands() and pointables() look each of the
 * record's ids up in the frame's lists by linear search and skip ids the frame does not hold.
 */
#include "tracking/leap/Gesture.h"

#include "tracking/leap/Frame.h"

namespace Leap
{

Gesture::Gesture(SharedFrameData frameData, const FrameData::GestureRecord* gestureRecord)
    : data(std::move(frameData))
    , record(data != nullptr ? gestureRecord : nullptr)
{
}

HandList Gesture::hands() const
{
    HandList list(data);
    if (record == nullptr)
        return list;
    for (auto handId : record->handIds)
        for (std::size_t i = 0; i < data->hands.size(); ++i)
            if (data->hands[i].id == handId)
                list.addIndex(i);
    return list;
}

PointableList Gesture::pointables() const
{
    PointableList list(data);
    if (record == nullptr)
        return list;
    for (auto pointableId : record->pointableIds)
        for (std::size_t i = 0; i < data->pointables.size(); ++i)
            if (data->pointables[i].id == pointableId)
                list.addIndex(i);
    return list;
}

int Gesture::handIdCount() const noexcept
{
    return record != nullptr ? static_cast<int>(record->handIds.size()) : 0;
}

std::int32_t Gesture::handId(int index) const noexcept
{
    if (index < 0 || index >= handIdCount())
        return -1;
    return record->handIds[static_cast<std::size_t>(index)];
}

Frame Gesture::frame() const
{
    return record != nullptr ? Frame(data) : Frame();
}

const Gesture& Gesture::invalid()
{
    static const Gesture none;
    return none;
}

} // namespace Leap
