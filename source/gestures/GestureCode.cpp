#include "gestures/GestureCode.h"

namespace korvana
{
namespace
{
const char* handPiece(int hand)
{
    switch (hand)
    {
    case GestureHand::left:
        return "Left Hand";
    case GestureHand::right:
        return "Right Hand";
    default:
        return nullptr;
    }
}

const char* trackingPiece(int mode)
{
    switch (mode)
    {
    case GestureMode::none:
        return "Gone";
    case GestureMode::TriggerMode:
        return "Trigger Mode";
    case GestureMode::SteeringStabilization:
        return "Steering Stabilization";
    case GestureMode::SteeringMode:
        return "Steering Mode";
    case GestureMode::TriggerStabilization:
        return "Trigger Stabilization";
    default:
        return nullptr;
    }
}

const char* movePiece(int direction)
{
    static const char* const words[] = {"Move Unknown",  "Move Upward",    "Move Downward",
                                        "Move Leftward", "Move Rightward", "Move Forward",
                                        "Move Backward"};
    const int index = direction >> 4;
    return index < 7 ? words[index] : nullptr;
}

const char* opennessPiece(int direction)
{
    if (direction == GestureDirection::opened)
        return "Opened";
    if (direction == GestureDirection::closed)
        return "Closed";
    return nullptr;
}

const char* inclinePiece(int direction)
{
    static const char* const words[] = {"Incline Unknown", "Incline Flat",   "Incline Outward",
                                        "Incline Upward",  "Incline Inward", "Incline Downward"};
    const int index = direction >> 4;
    return index < 6 ? words[index] : nullptr;
}

/** "Steering Mode" or "Trigger Mode" as a prefix; the stabilisation modes
    never appear in these categories and give nothing. */
const char* modePrefix(int mode)
{
    if (mode == GestureMode::SteeringMode)
        return "Steering Mode";
    if (mode == GestureMode::TriggerMode)
        return "Trigger Mode";
    return nullptr;
}

const char* fingersSeenPiece(int fingers)
{
    switch (fingers)
    {
    case GestureFingers::none:
        return "No Fingers Seen";
    case GestureFingers::one:
        return "1 Finger Seen";
    case GestureFingers::two:
        return "2 Fingers Seen";
    case GestureFingers::threeOrMore:
        return "More Fingers Seen";
    default:
        return nullptr;
    }
}

const char* swipeCountPiece(int fingers)
{
    switch (fingers)
    {
    case GestureFingers::threeOrMore:
        return "More Fingers Swipe";
    case GestureFingers::two:
        return "2 Fingers Swipe";
    case GestureFingers::one:
        return "1 Finger Swipe";
    default:
        return nullptr;
    }
}

const char* circleCountPiece(int fingers)
{
    switch (fingers)
    {
    case GestureFingers::threeOrMore:
        return "More Fingers Circle";
    case GestureFingers::two:
        return "2 Fingers Circle";
    case GestureFingers::one:
        return "1 Finger Circle";
    default:
        return nullptr;
    }
}

const char* swipeDirectionPiece(int direction)
{
    switch (direction)
    {
    case GestureDirection::swipeUp:
        return "Up";
    case GestureDirection::swipeDown:
        return "Down";
    case GestureDirection::swipeLeft:
        return "Left";
    case GestureDirection::swipeRight:
        return "Right";
    default:
        return nullptr;
    }
}

const char* circleDirectionPiece(int direction)
{
    if (direction == GestureDirection::circleRight)
        return "Right";
    if (direction == GestureDirection::circleLeft)
        return "Left";
    return nullptr;
}

void appendTranslated(juce::String& name, const char* piece)
{
    if (piece != nullptr)
        name << TRANS(piece);
}
} // namespace

juce::String gestureDisplayName(GestureCode code)
{
    juce::String name;
    appendTranslated(name, handPiece(gestureHand(code)));
    name << ' ';

    const int direction = gestureDirection(code);
    const int fingers = gestureFingers(code);
    const int mode = gestureMode(code);

    switch (gestureCategory(code))
    {
    case GestureCategory::presence:
        appendTranslated(name, "Presence");
        break;
    case GestureCategory::tracking:
        appendTranslated(name, trackingPiece(mode));
        break;
    case GestureCategory::move:
        appendTranslated(name, movePiece(direction));
        break;
    case GestureCategory::openness:
        appendTranslated(name, opennessPiece(direction));
        break;
    case GestureCategory::incline:
        appendTranslated(name, modePrefix(mode));
        name << ' ';
        appendTranslated(name, inclinePiece(direction));
        break;
    case GestureCategory::fingersSeen:
        appendTranslated(name, fingersSeenPiece(fingers));
        break;
    case GestureCategory::swipe:
        appendTranslated(name, swipeCountPiece(fingers));
        name << ' ';
        appendTranslated(name, swipeDirectionPiece(direction));
        break;
    case GestureCategory::circle:
        appendTranslated(name, circleCountPiece(fingers));
        name << ' ';
        appendTranslated(name, circleDirectionPiece(direction));
        break;
    case GestureCategory::fingerTap:
        appendTranslated(name, "Finger Tap");
        break;
    case GestureCategory::rapidMultiTaps:
        appendTranslated(name, modePrefix(mode));
        name << ' ';
        appendTranslated(name, "Rapid MultiTaps");
        break;
    case GestureCategory::thumbLift:
        appendTranslated(name, "Thumb Lift");
        break;
    case GestureCategory::ping:
        appendTranslated(name, "Ping");
        break;
    default:
        break;
    }
    return name;
}

} // namespace korvana
