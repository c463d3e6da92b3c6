/*
 * Declares an indexed view of one frame's gestures, with an iterator for range-for loops.
 */
#pragma once

#include "tracking/leap/Gesture.h"

namespace Leap
{

/** The gestures reported with one frame. */
class GestureList
{
public:
    GestureList() = default;
    explicit GestureList(SharedFrameData frameData);

    int count() const noexcept;
    bool isEmpty() const noexcept { return count() == 0; }
    /** The gesture at this position; invalid when out of range. */
    Gesture operator[](int index) const;

    class Iterator
    {
    public:
        Iterator(const GestureList& l, int i)
            : list(&l)
            , index(i)
        {
        }
        // Each dereference builds a new Gesture through operator[], so the list must outlive the
        // iterator.
        Gesture operator*() const { return (*list)[index]; }
        Iterator& operator++()
        {
            ++index;
            return *this;
        }
        // Only indices are compared, which is all a range-for over one list needs.
        bool operator!=(const Iterator& other) const { return index != other.index; }

    private:
        const GestureList* list;
        int index;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, count()}; }

private:
    // Null in a default list, which then counts zero gestures.
    SharedFrameData data;
};

} // namespace Leap
