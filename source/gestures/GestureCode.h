#pragma once

#include <juce_core/juce_core.h>

namespace korvana
{

/** A packed identifier of a kind of gesture: five 4-bit fields, hand (bits 0-3),
    direction (4-7), category (8-11), finger count (12-15) and mode (16-19).
    Documents store these numbers, so the values below never change. */
using GestureCode = int;

namespace GestureHand
{
enum : int
{
    none = 0,
    left = 1,
    right = 2
};
}

namespace GestureCategory
{
enum : int
{
    presence = 0x100,
    tracking = 0x200,
    move = 0x300,
    openness = 0x400,
    incline = 0x500,
    fingersSeen = 0x600,
    swipe = 0x700,
    circle = 0x800,
    fingerTap = 0x900,
    rapidMultiTaps = 0xA00,
    thumbLift = 0xB00,
    ping = 0xC00
};
}

/** Direction values; their meaning depends on the category. */
namespace GestureDirection
{
enum : int
{
    undetermined = 0x00,

    moveUp = 0x10,
    moveDown = 0x20,
    moveLeft = 0x30,
    moveRight = 0x40,
    moveForward = 0x50,
    moveBackward = 0x60,

    opennessNone = 0x00,
    opened = 0x10,
    closed = 0x20,

    inclineFlat = 0x10,
    inclineOutward = 0x20,
    inclineUpward = 0x30,
    inclineInward = 0x40,
    inclineDownward = 0x50,

    swipeUp = 0x10,
    swipeDown = 0x20,
    swipeLeft = 0x30,
    swipeRight = 0x40,

    circleLeft = 0x30,
    circleRight = 0x40
};
}

namespace GestureFingers
{
enum : int
{
    none = 0x0000,
    one = 0x1000,
    two = 0x2000,
    threeOrMore = 0x3000,
    NoFingerCount = 0xF000
};
}

namespace GestureMode
{
enum : int
{
    none = 0,
    TriggerMode = 0x10000,
    SteeringStabilization = 0x20000,
    SteeringMode = 0x30000,
    TriggerStabilization = 0x40000
};
}

constexpr int gestureHand(GestureCode code) noexcept
{
    return code & 0xF;
}
constexpr int gestureDirection(GestureCode code) noexcept
{
    return code & 0xF0;
}
constexpr int gestureCategory(GestureCode code) noexcept
{
    return code & 0xF00;
}
constexpr int gestureFingers(GestureCode code) noexcept
{
    return code & 0xF000;
}
constexpr int gestureMode(GestureCode code) noexcept
{
    return code & 0xF0000;
}

/** The finger-count field for a number of extended fingers: 0xF000 for a
    negative (invalid) count, 0x3000 for three or more. */
constexpr int fingerCountBits(int n) noexcept
{
    if (n < 0)
        return GestureFingers::NoFingerCount;
    return (n > 3 ? 3 : n) << 12;
}

/** True for the categories whose events describe a state that lasts until a
    release with value 0 arrives. Takes a category value, not a whole code. */
constexpr bool isHoldCategory(int category) noexcept
{
    return category == GestureCategory::move || category == GestureCategory::openness ||
           category == GestureCategory::incline || category == GestureCategory::fingersSeen ||
           category == GestureCategory::thumbLift;
}

/** A translated, human-readable name, built from separately translated pieces. */
juce::String gestureDisplayName(GestureCode code);

} // namespace korvana
