#pragma once

#include "tracking/leap/Pointable.h"

namespace Leap
{

/** A selection of the pointables of one frame. */
class PointableList
{
public:
    PointableList() = default;
    explicit PointableList(SharedFrameData frameData);

    int count() const noexcept { return static_cast<int>(indices.size()); }
    bool isEmpty() const noexcept { return indices.empty(); }
    /** The pointable at this position; invalid when out of range. */
    Pointable operator[](int index) const;

    /** The pointable with the smallest z (nearest the screen); invalid when empty. */
    Pointable frontmost() const;
    Pointable leftmost() const;
    Pointable rightmost() const;

    /** Only the extended ones. */
    PointableList extended() const;

    /** Adds the pointable at this index of the frame's records (used by the frame classes). */
    void addIndex(std::size_t recordIndex) noexcept
    {
        indices.push_back(static_cast<std::uint8_t>(recordIndex));
    }

    class Iterator
    {
    public:
        Iterator(const PointableList& l, int i)
            : list(&l)
            , index(i)
        {
        }
        Pointable operator*() const { return (*list)[index]; }
        Iterator& operator++()
        {
            ++index;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index != other.index; }

    private:
        const PointableList* list;
        int index;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, count()}; }

private:
    template <typename Better>
    Pointable best(Better better) const;

    SharedFrameData data;
    FixedList<std::uint8_t, FrameData::maxPointables> indices;
};

/** The fingers of a hand: its pointables that are not tools. */
using FingerList = PointableList;

} // namespace Leap
