/*
 * Answers a hand's lists and lookups by scanning the frame's pointable records for those whose
 * handId equals this hand's id. Each result shares the same frame data. An invalid hand gives
 * empty lists and invalid objects.
 */
#include "tracking/leap/Hand.h"

#include "tracking/leap/Frame.h"

namespace Leap
{

Hand::Hand(SharedFrameData frameData, const FrameData::HandRecord* handRecord)
    : data(std::move(frameData))
    , record(data != nullptr ? handRecord : nullptr)
{
}

PointableList Hand::pointables() const
{
    PointableList list(data);
    if (record == nullptr)
        return list;
    for (std::size_t i = 0; i < data->pointables.size(); ++i)
        if (data->pointables[i].handId == record->id)
            list.addIndex(i);
    return list;
}

FingerList Hand::fingers() const
{
    FingerList list(data);
    if (record == nullptr)
        return list;
    for (std::size_t i = 0; i < data->pointables.size(); ++i)
    {
        const auto& p = data->pointables[i];
        // Folded fingers and tools are listed by pointables() but left out here.
        if (p.handId == record->id && !p.tool && p.extended)
            list.addIndex(i);
    }
    return list;
}

Pointable Hand::pointable(std::int32_t pointableId) const
{
    if (record == nullptr)
        return {};
    const auto* p = data->findPointable(pointableId);
    // The id lookup spans the whole frame, so a pointable with that id on another hand is rejected
    // by the handId check.
    return p != nullptr && p->handId == record->id ? Pointable(data, p) : Pointable();
}

Frame Hand::frame() const
{
    return record != nullptr ? Frame(data) : Frame();
}

const Hand& Hand::invalid()
{
    static const Hand none;
    return none;
}

} // namespace Leap
