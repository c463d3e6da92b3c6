/*
 * Maps gesture codes to notification pictures and gives each picture's drawing size and short
 * name. notificationIconFor switches on the code's category and hands off to one helper per
 * category, which turns the finger count or the hand, and the direction, into a step from the
 * first picture of a block. That arithmetic depends on the enum's blocks being laid out fingers or
 * hand first, then direction. A code whose fields fall outside what a category expects gives none.
 * The name table is checked against the enum's count at compile time.
 */
#include "feedback/NotificationIcon.h"

namespace korvana
{

namespace
{
NotificationIcon offset(NotificationIcon first, int steps) noexcept
{
    // No range check here: each caller checks its fields before stepping, so the result stays
    // inside the intended block.
    return static_cast<NotificationIcon>(static_cast<int>(first) + steps);
}

/** 0 for one finger, 1 for two, 2 for three or more, -1 for anything else. */
int fingerIndex(GestureCode code) noexcept
{
    switch (gestureFingers(code))
    {
    case GestureFingers::one:
        return 0;
    case GestureFingers::two:
        return 1;
    case GestureFingers::threeOrMore:
        return 2;
    default:
        return -1;
    }
}

/** 0 for the left hand, 1 for the right hand, -1 for anything else. */
int handIndex(GestureCode code) noexcept
{
    switch (gestureHand(code))
    {
    case GestureHand::left:
        return 0;
    case GestureHand::right:
        return 1;
    default:
        return -1;
    }
}

NotificationIcon trackingIcon(GestureCode code) noexcept
{
    // Steering and trigger mode have one picture for both hands; only a code without a mode
    // becomes a hand-gone picture, and then only when it names a hand.
    switch (gestureMode(code))
    {
    case GestureMode::SteeringMode:
        return NotificationIcon::steeringMode;
    case GestureMode::TriggerMode:
        return NotificationIcon::triggerMode;
    case GestureMode::none:
    {
        const int hand = handIndex(code);
        if (hand < 0)
            return NotificationIcon::none;
        return hand == 0 ? NotificationIcon::leftHandGone : NotificationIcon::rightHandGone;
    }
    default:
        return NotificationIcon::none;
    }
}

NotificationIcon swipeIcon(GestureCode code) noexcept
{
    const int fingers = fingerIndex(code);
    const int direction = gestureDirection(code);
    // The range check compares direction values numerically, so it needs every swipe direction to
    // lie between swipeUp and swipeRight.
    if (fingers < 0 || direction < GestureDirection::swipeUp ||
        direction > GestureDirection::swipeRight)
        return NotificationIcon::none;
    // (direction >> 4) - 1 is taken as the 0-based position in up, down, left, right. For two
    // fingers (1) and left (2): 1 * 4 + 2 = 6, and swipe1Up + 6 is swipe2Left.
    return offset(NotificationIcon::swipe1Up, fingers * 4 + (direction >> 4) - 1);
}

NotificationIcon circleIcon(GestureCode code) noexcept
{
    const int fingers = fingerIndex(code);
    const int direction = gestureDirection(code);
    if (fingers < 0 ||
        (direction != GestureDirection::circleLeft && direction != GestureDirection::circleRight))
        return NotificationIcon::none;
    // Three fingers (2) clockwise: 2 * 2 + 1 = 5, which is circle3Right.
    return offset(NotificationIcon::circle1Left,
                  fingers * 2 + (direction == GestureDirection::circleRight ? 1 : 0));
}

NotificationIcon opennessIcon(GestureCode code) noexcept
{
    const int hand = handIndex(code);
    const int direction = gestureDirection(code);
    if (hand < 0 ||
        (direction != GestureDirection::opened && direction != GestureDirection::closed))
        return NotificationIcon::none;
    // Right hand (1) closed: 1 * 2 + 1 = 3, which is rightClosed.
    return offset(NotificationIcon::leftOpened,
                  hand * 2 + (direction == GestureDirection::closed ? 1 : 0));
}

NotificationIcon inclineIcon(GestureCode code) noexcept
{
    const int hand = handIndex(code);
    const int direction = gestureDirection(code);
    if (hand < 0 || direction < GestureDirection::inclineFlat ||
        direction > GestureDirection::inclineDownward)
        return NotificationIcon::none;
    // Five directions per hand, so the right hand starts 5 further on. Right hand inward: 1 * 5 +
    // 3 = 8, which is rightInclineInward.
    return offset(NotificationIcon::leftInclineFlat, hand * 5 + (direction >> 4) - 1);
}

NotificationIcon perHand(GestureCode code, NotificationIcon left, NotificationIcon right) noexcept
{
    const int hand = handIndex(code);
    // A code that names no hand has no picture even though its category is known.
    if (hand < 0)
        return NotificationIcon::none;
    return hand == 0 ? left : right;
}
} // namespace

NotificationIcon notificationIconFor(GestureCode code) noexcept
{
    switch (gestureCategory(code))
    {
    case GestureCategory::tracking:
        return trackingIcon(code);
    case GestureCategory::swipe:
        return swipeIcon(code);
    case GestureCategory::circle:
        return circleIcon(code);
    // A finger tap has one picture whatever the hand or finger count.
    case GestureCategory::fingerTap:
        return NotificationIcon::fingerTap;
    case GestureCategory::openness:
        return opennessIcon(code);
    case GestureCategory::incline:
        return inclineIcon(code);
    case GestureCategory::rapidMultiTaps:
        return perHand(code, NotificationIcon::leftMultiTaps, NotificationIcon::rightMultiTaps);
    case GestureCategory::thumbLift:
        return perHand(code, NotificationIcon::leftThumbLift, NotificationIcon::rightThumbLift);
    default:
        return NotificationIcon::none;
    }
}

juce::Point<int> notificationIconSize(NotificationIcon icon) noexcept
{
    if (icon == NotificationIcon::none)
        return {};
    // The multi-tap pictures are wider to make room for their row of taps beside the hand.
    if (icon == NotificationIcon::leftMultiTaps || icon == NotificationIcon::rightMultiTaps)
        return {291, 180};
    return {180, 180};
}

const char* notificationIconName(NotificationIcon icon) noexcept
{
    static const char* const names[] = {"steeringMode",
                                        "triggerMode",
                                        "leftHandGone",
                                        "rightHandGone",
                                        "swipe1Up",
                                        "swipe1Down",
                                        "swipe1Left",
                                        "swipe1Right",
                                        "swipe2Up",
                                        "swipe2Down",
                                        "swipe2Left",
                                        "swipe2Right",
                                        "swipe3Up",
                                        "swipe3Down",
                                        "swipe3Left",
                                        "swipe3Right",
                                        "circle1Left",
                                        "circle1Right",
                                        "circle2Left",
                                        "circle2Right",
                                        "circle3Left",
                                        "circle3Right",
                                        "fingerTap",
                                        "leftOpened",
                                        "leftClosed",
                                        "rightOpened",
                                        "rightClosed",
                                        "leftInclineFlat",
                                        "leftInclineOutward",
                                        "leftInclineUpward",
                                        "leftInclineInward",
                                        "leftInclineDownward",
                                        "rightInclineFlat",
                                        "rightInclineOutward",
                                        "rightInclineUpward",
                                        "rightInclineInward",
                                        "rightInclineDownward",
                                        "leftMultiTaps",
                                        "rightMultiTaps",
                                        "leftThumbLift",
                                        "rightThumbLift"};
    static_assert(sizeof(names) / sizeof(names[0]) == numNotificationIcons);

    const int index = static_cast<int>(icon);
    // none (-1) and any value past the table give "none".
    return index >= 0 && index < numNotificationIcons ? names[index] : "none";
}

} // namespace korvana
