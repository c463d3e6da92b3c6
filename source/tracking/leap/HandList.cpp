/*
 * Builds hands from a selection of record indices. best() scans the selection once and keeps
 * whichever record its comparison prefers. leftmost, rightmost and frontmost compare palm
 * positions.
 */
#include "tracking/leap/HandList.h"

namespace Leap
{

HandList::HandList(SharedFrameData frameData)
    : data(std::move(frameData))
{
}

Hand HandList::operator[](int index) const
{
    if (index < 0 || index >= count())
        return {};
    // Positions map through indices, so position 0 is the first index added, not necessarily
    // hands[0].
    return Hand(data, &data->hands[indices[static_cast<std::size_t>(index)]]);
}

template <typename Better>
Hand HandList::best(Better better) const
{
    const FrameData::HandRecord* found = nullptr;
    for (auto index : indices)
    {
        const auto* h = &data->hands[index];
        // Only a strictly better record replaces the one found, so on a tie the earlier index
        // wins: palms both at x 10 give the first.
        if (found == nullptr || better(*h, *found))
            found = h;
    }
    return found != nullptr ? Hand(data, found) : Hand();
}

Hand HandList::leftmost() const
{
    return best([](const auto& a, const auto& b) { return a.palmPosition.x < b.palmPosition.x; });
}

Hand HandList::rightmost() const
{
    return best([](const auto& a, const auto& b) { return a.palmPosition.x > b.palmPosition.x; });
}

Hand HandList::frontmost() const
{
    // Frontmost means the smallest palm z.
    return best([](const auto& a, const auto& b) { return a.palmPosition.z < b.palmPosition.z; });
}

} // namespace Leap
