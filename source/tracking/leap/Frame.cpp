/*
 * Answers queries on one shared set of frame records. The list accessors fill index lists that
 * point back into those same records, and the by-id lookups search them, so each result stays
 * usable for as long as it is held. A frame without records gives empty lists and invalid objects.
 */
#include "tracking/leap/Frame.h"

namespace Leap
{

Frame::Frame(SharedFrameData frameData)
    : data(std::move(frameData))
{
}

HandList Frame::hands() const
{
    HandList list(data);
    // With no records, the list still comes back, empty and bound to the null pointer.
    if (data != nullptr)
        for (std::size_t i = 0; i < data->hands.size(); ++i)
            list.addIndex(i);
    return list;
}

PointableList Frame::pointables() const
{
    PointableList list(data);
    if (data != nullptr)
        for (std::size_t i = 0; i < data->pointables.size(); ++i)
            list.addIndex(i);
    return list;
}

FingerList Frame::fingers() const
{
    FingerList list(data);
    if (data != nullptr)
        for (std::size_t i = 0; i < data->pointables.size(); ++i)
            if (!data->pointables[i].tool && data->pointables[i].extended)
                list.addIndex(i);
    return list;
}

GestureList Frame::gestures() const
{
    return GestureList(data);
}

Hand Frame::hand(std::int32_t handId) const
{
    if (data == nullptr)
        return {};
    return Hand(data, data->findHand(handId));
}

Pointable Frame::pointable(std::int32_t pointableId) const
{
    if (data == nullptr)
        return {};
    return Pointable(data, data->findPointable(pointableId));
}

Gesture Frame::gesture(std::int32_t gestureId) const
{
    if (data == nullptr)
        return {};
    // Linear search; when ids repeat, the first matching gesture wins.
    for (const auto& g : data->gestures)
        if (g.id == gestureId)
            return Gesture(data, &g);
    return {};
}

const Frame& Frame::invalid()
{
    // One shared frame with null records, built on first use.
    static const Frame none;
    return none;
}

} // namespace Leap
