/*
 * Holds a selection of one frame's hands as byte indices into the shared frame's hand records,
 * together with the shared pointer that keeps those records alive. Hands are built only when asked
 * for, by index. The nested iterator walks positions 0 to count() through operator[], so iterating
 * yields the same hands as indexing.
 */
#pragma once

#include "tracking/leap/Hand.h"

namespace Leap
{

/** A selection of the hands of one frame. */
class HandList
{
public:
    HandList() = default;
    explicit HandList(SharedFrameData frameData);

    int count() const noexcept { return static_cast<int>(indices.size()); }
    bool isEmpty() const noexcept { return indices.empty(); }
    /** The hand at this position; invalid when out of range. */
    Hand operator[](int index) const;

    Hand leftmost() const;
    Hand rightmost() const;
    Hand frontmost() const;

    // The record index is narrowed to std::uint8_t, so it must fit in a byte. The FixedList
    // capacity is FrameData::maxHands.
    void addIndex(std::size_t recordIndex) noexcept
    {
        indices.push_back(static_cast<std::uint8_t>(recordIndex));
    }

    class Iterator
    {
    public:
        Iterator(const HandList& l, int i)
            : list(&l)
            , index(i)
        {
        }
        // Each dereference builds a fresh Hand by value through operator[]; it never yields a
        // reference.
        Hand operator*() const { return (*list)[index]; }
        Iterator& operator++()
        {
            ++index;
            return *this;
        }
        // Iterators compare by position alone, so only iterators of the same list should be
        // compared.
        bool operator!=(const Iterator& other) const { return index != other.index; }

    private:
        const HandList* list;
        int index;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, count()}; }

private:
    template <typename Better>
    Hand best(Better better) const;

    SharedFrameData data;
    FixedList<std::uint8_t, FrameData::maxHands> indices;
};

} // namespace Leap
