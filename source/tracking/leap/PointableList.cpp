/*
 * A list holds the frame's shared data and a fixed list of one-byte indices into the frame's
 * pointable records. Pointable handles are built on demand from these.
 */
#include "tracking/leap/PointableList.h"

namespace Leap
{

PointableList::PointableList(SharedFrameData frameData)
    : data(std::move(frameData))
{
}

Pointable PointableList::operator[](int index) const
{
    // An index out of range gives an invalid pointable rather than reading past the list.
    if (index < 0 || index >= count())
        return {};
    return Pointable(data, &data->pointables[indices[static_cast<std::size_t>(index)]]);
}

template <typename Better>
Pointable PointableList::best(Better better) const
{
    const FrameData::PointableRecord* found = nullptr;
    for (auto index : indices)
    {
        const auto* p = &data->pointables[index];
        // A strict comparison, so on a tie the earliest in the list wins; an empty list yields an
        // invalid pointable.
        if (found == nullptr || better(*p, *found))
            found = p;
    }
    return found != nullptr ? Pointable(data, found) : Pointable();
}

Pointable PointableList::frontmost() const
{
    return best([](const auto& a, const auto& b) { return a.tipPosition.z < b.tipPosition.z; });
}

Pointable PointableList::leftmost() const
{
    return best([](const auto& a, const auto& b) { return a.tipPosition.x < b.tipPosition.x; });
}

Pointable PointableList::rightmost() const
{
    return best([](const auto& a, const auto& b) { return a.tipPosition.x > b.tipPosition.x; });
}

PointableList PointableList::extended() const
{
    // The filtered list shares the same frame data and keeps the original order.
    PointableList list(data);
    for (auto index : indices)
        if (data->pointables[index].extended)
            list.addIndex(index);
    return list;
}

} // namespace Leap
