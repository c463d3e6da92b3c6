#pragma once

#include <array>
#include <cstddef>

namespace Leap
{

/** A list with a fixed capacity stored inline, so that a frame's records live in
    one block. Adding beyond the capacity is refused; copying copies only the
    elements in use. */
template <typename T, std::size_t Capacity>
class FixedList
{
public:
    FixedList() = default;
    FixedList(const FixedList& other) { *this = other; }
    FixedList& operator=(const FixedList& other)
    {
        used = other.used;
        for (std::size_t i = 0; i < used; ++i)
            items[i] = other.items[i];
        return *this;
    }

    static constexpr std::size_t capacity() noexcept { return Capacity; }
    std::size_t size() const noexcept { return used; }
    bool empty() const noexcept { return used == 0; }
    bool full() const noexcept { return used == Capacity; }
    void clear() noexcept { used = 0; }

    /** Appends a default element and returns it, or nullptr when the list is full. */
    T* add() noexcept
    {
        if (used == Capacity)
            return nullptr;
        items[used] = T{};
        return &items[used++];
    }

    bool push_back(const T& value) noexcept
    {
        T* slot = add();
        if (slot == nullptr)
            return false;
        *slot = value;
        return true;
    }

    /** Drops the last element (used when a half-read record turns out unusable). */
    void pop_back() noexcept
    {
        if (used > 0)
            --used;
    }

    bool contains(const T& value) const noexcept
    {
        for (std::size_t i = 0; i < used; ++i)
            if (items[i] == value)
                return true;
        return false;
    }

    T& operator[](std::size_t index) noexcept { return items[index]; }
    const T& operator[](std::size_t index) const noexcept { return items[index]; }

    T* begin() noexcept { return items.data(); }
    T* end() noexcept { return items.data() + used; }
    const T* begin() const noexcept { return items.data(); }
    const T* end() const noexcept { return items.data() + used; }

private:
    std::array<T, Capacity> items{};
    std::size_t used = 0;
};

} // namespace Leap
