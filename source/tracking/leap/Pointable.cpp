/*
 * A pointable is a handle: the frame's shared data plus a pointer to one of its records, with a
 * null record meaning invalid. hand() and frame() reach the rest of the frame through that shared
 * data.
 */
#include "tracking/leap/Pointable.h"

#include "tracking/leap/Frame.h"
#include "tracking/leap/Hand.h"

namespace Leap
{

Pointable::Pointable(SharedFrameData frameData, const FrameData::PointableRecord* pointableRecord)
    : data(std::move(frameData))
    , record(data != nullptr ? pointableRecord : nullptr)
{
}

Hand Pointable::hand() const
{
    if (record == nullptr)
        return {};
    return Hand(data, data->findHand(record->handId));
}

Frame Pointable::frame() const
{
    return record != nullptr ? Frame(data) : Frame();
}

const Pointable& Pointable::invalid()
{
    // One shared invalid instance, returned by reference.
    static const Pointable none;
    return none;
}

} // namespace Leap
