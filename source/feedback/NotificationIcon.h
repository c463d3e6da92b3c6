#pragma once

#include "gestures/GestureCode.h"

#include <juce_graphics/juce_graphics.h>

namespace korvana
{

/** The pictures a notification window can show: 41 in all. Mode pictures and
    finger gestures are the same for both hands; the hand poses come per hand. */
enum class NotificationIcon : int
{
    none = -1,

    steeringMode = 0,
    triggerMode,
    leftHandGone,
    rightHandGone,

    // Swipes: one, two, three or more fingers; up, down, left, right.
    swipe1Up,
    swipe1Down,
    swipe1Left,
    swipe1Right,
    swipe2Up,
    swipe2Down,
    swipe2Left,
    swipe2Right,
    swipe3Up,
    swipe3Down,
    swipe3Left,
    swipe3Right,

    // Circles: one, two, three or more fingers; counter-clockwise, clockwise.
    circle1Left,
    circle1Right,
    circle2Left,
    circle2Right,
    circle3Left,
    circle3Right,

    fingerTap,

    leftOpened,
    leftClosed,
    rightOpened,
    rightClosed,

    leftInclineFlat,
    leftInclineOutward,
    leftInclineUpward,
    leftInclineInward,
    leftInclineDownward,
    rightInclineFlat,
    rightInclineOutward,
    rightInclineUpward,
    rightInclineInward,
    rightInclineDownward,

    leftMultiTaps,
    rightMultiTaps,

    leftThumbLift,
    rightThumbLift
};

constexpr int numNotificationIcons = static_cast<int>(NotificationIcon::rightThumbLift) + 1;

/** The picture for a gesture code, chosen from its fields; none for codes that
    have no picture (moves, finger counts, presence, stabilisation phases, ...). */
NotificationIcon notificationIconFor(GestureCode code) noexcept;

/** The size the picture is drawn for: 180 x 180, the multi-taps 291 x 180. */
juce::Point<int> notificationIconSize(NotificationIcon icon) noexcept;

/** A short name for the picture ("swipe1Up"), for tests and contact sheets. */
const char* notificationIconName(NotificationIcon icon) noexcept;

} // namespace korvana
