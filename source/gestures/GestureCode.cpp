/*
 * Builds the display name of a gesture code from translatable pieces: the hand, a space, then
 * words chosen by the code's category from its direction, finger and mode fields. Each piece
 * function returns a NEEDS_TRANS literal, which only marks the text for translation, or null for a
 * value it does not know. appendTranslated passes non-null pieces through TRANS and skips nulls,
 * so unknown fields leave gaps in the name.
 */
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
        return NEEDS_TRANS("Left Hand");
    case GestureHand::right:
        return NEEDS_TRANS("Right Hand");
    default:
        // Any other hand, such as the ping's hand 0, gives no piece, so the name then begins with
        // the space.
        return nullptr;
    }
}

const char* trackingPiece(int mode)
{
    switch (mode)
    {
    case GestureMode::none:
        // In the tracking category, mode none is shown as the hand being gone.
        return NEEDS_TRANS("Gone");
    case GestureMode::TriggerMode:
        return NEEDS_TRANS("Trigger Mode");
    case GestureMode::SteeringStabilization:
        return NEEDS_TRANS("Steering Stabilization");
    case GestureMode::SteeringMode:
        return NEEDS_TRANS("Steering Mode");
    case GestureMode::TriggerStabilization:
        return NEEDS_TRANS("Trigger Stabilization");
    default:
        return nullptr;
    }
}

const char* movePiece(int direction)
{
    static const char* const words[] = {NEEDS_TRANS("Move Unknown"),   NEEDS_TRANS("Move Upward"),
                                        NEEDS_TRANS("Move Downward"),  NEEDS_TRANS("Move Leftward"),
                                        NEEDS_TRANS("Move Rightward"), NEEDS_TRANS("Move Forward"),
                                        NEEDS_TRANS("Move Backward")};
    // The index sits above the low four bits: direction 0x30 gives index 3, "Move Leftward". An
    // index of 7 or more gives nothing.
    const int index = direction >> 4;
    return index < 7 ? words[index] : nullptr;
}

const char* opennessPiece(int direction)
{
    if (direction == GestureDirection::opened)
        return NEEDS_TRANS("Opened");
    if (direction == GestureDirection::closed)
        return NEEDS_TRANS("Closed");
    return nullptr;
}

const char* inclinePiece(int direction)
{
    static const char* const words[] = {
        NEEDS_TRANS("Incline Unknown"), NEEDS_TRANS("Incline Flat"),
        NEEDS_TRANS("Incline Outward"), NEEDS_TRANS("Incline Upward"),
        NEEDS_TRANS("Incline Inward"),  NEEDS_TRANS("Incline Downward")};
    const int index = direction >> 4;
    // Uses the same layout as movePiece but with six words: direction 0x10 gives "Incline Flat",
    // and an index of 6 or more gives nothing.
    return index < 6 ? words[index] : nullptr;
}

/** "Steering Mode" or "Trigger Mode" as a prefix; the stabilisation modes
    never appear in these categories and give nothing. */
const char* modePrefix(int mode)
{
    if (mode == GestureMode::SteeringMode)
        return NEEDS_TRANS("Steering Mode");
    if (mode == GestureMode::TriggerMode)
        return NEEDS_TRANS("Trigger Mode");
    return nullptr;
}

const char* fingersSeenPiece(int fingers)
{
    switch (fingers)
    {
    // Only this category has a word for no fingers; the swipe and circle pieces return null for
    // none.
    case GestureFingers::none:
        return NEEDS_TRANS("No Fingers Seen");
    case GestureFingers::one:
        return NEEDS_TRANS("1 Finger Seen");
    case GestureFingers::two:
        return NEEDS_TRANS("2 Fingers Seen");
    case GestureFingers::threeOrMore:
        return NEEDS_TRANS("More Fingers Seen");
    default:
        return nullptr;
    }
}

const char* swipeCountPiece(int fingers)
{
    switch (fingers)
    {
    case GestureFingers::threeOrMore:
        return NEEDS_TRANS("More Fingers Swipe");
    case GestureFingers::two:
        return NEEDS_TRANS("2 Fingers Swipe");
    case GestureFingers::one:
        return NEEDS_TRANS("1 Finger Swipe");
    default:
        return nullptr;
    }
}

const char* circleCountPiece(int fingers)
{
    switch (fingers)
    {
    case GestureFingers::threeOrMore:
        return NEEDS_TRANS("More Fingers Circle");
    case GestureFingers::two:
        return NEEDS_TRANS("2 Fingers Circle");
    case GestureFingers::one:
        return NEEDS_TRANS("1 Finger Circle");
    default:
        return nullptr;
    }
}

const char* swipeDirectionPiece(int direction)
{
    switch (direction)
    {
    case GestureDirection::swipeUp:
        return NEEDS_TRANS("Up");
    case GestureDirection::swipeDown:
        return NEEDS_TRANS("Down");
    case GestureDirection::swipeLeft:
        return NEEDS_TRANS("Left");
    case GestureDirection::swipeRight:
        return NEEDS_TRANS("Right");
    default:
        return nullptr;
    }
}

const char* circleDirectionPiece(int direction)
{
    if (direction == GestureDirection::circleRight)
        return NEEDS_TRANS("Right");
    if (direction == GestureDirection::circleLeft)
        return NEEDS_TRANS("Left");
    return nullptr;
}

void appendTranslated(juce::String& name, const char* piece)
{
    // A null piece adds nothing, so a missing field shows only as the fixed spaces around it.
    if (piece != nullptr)
        name << TRANS(piece);
}
} // namespace

juce::String gestureDisplayName(GestureCode code)
{
    juce::String name;
    appendTranslated(name, handPiece(gestureHand(code)));
    // The space after the hand is added in every case, even when the hand piece is missing.
    name << ' ';

    const int direction = gestureDirection(code);
    const int fingers = gestureFingers(code);
    const int mode = gestureMode(code);

    switch (gestureCategory(code))
    {
    case GestureCategory::presence:
        appendTranslated(name, NEEDS_TRANS("Presence"));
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
    // Incline and multi-tap names put the mode first: the right hand in steering mode inclined
    // flat reads "Right Hand Steering Mode Incline Flat". Any other mode leaves two spaces in a
    // row.
    case GestureCategory::incline:
        appendTranslated(name, modePrefix(mode));
        name << ' ';
        appendTranslated(name, inclinePiece(direction));
        break;
    case GestureCategory::fingersSeen:
        appendTranslated(name, fingersSeenPiece(fingers));
        break;
    // The finger count comes before the direction, as in "Left Hand 2 Fingers Swipe Up".
    case GestureCategory::swipe:
        appendTranslated(name, swipeCountPiece(fingers));
        name << ' ';
        appendTranslated(name, swipeDirectionPiece(direction));
        break;
    case GestureCategory::circle:
        appendTranslated(name, circleCountPiece(fingers));
        name << ' ';
        // Only circleRight and circleLeft give a direction word; any other direction leaves a
        // trailing space.
        appendTranslated(name, circleDirectionPiece(direction));
        break;
    case GestureCategory::fingerTap:
        appendTranslated(name, NEEDS_TRANS("Finger Tap"));
        break;
    case GestureCategory::rapidMultiTaps:
        appendTranslated(name, modePrefix(mode));
        name << ' ';
        appendTranslated(name, NEEDS_TRANS("Rapid MultiTaps"));
        break;
    case GestureCategory::thumbLift:
        appendTranslated(name, NEEDS_TRANS("Thumb Lift"));
        break;
    case GestureCategory::ping:
        appendTranslated(name, NEEDS_TRANS("Ping"));
        break;
    // An unknown category leaves just the hand piece and its trailing space.
    default:
        break;
    }
    return name;
}

} // namespace korvana
