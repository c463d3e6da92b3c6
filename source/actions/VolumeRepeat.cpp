/*
 * Converts a gesture code and the document's per-axis speed settings into the wait between repeats
 * of a held volume key. Only a hand's move or incline gestures read a speed. The code's hand and
 * direction, and for inclines its trigger or steering mode, pick which setting applies. That speed
 * then maps linearly onto milliseconds.
 */
#include "actions/VolumeRepeat.h"

#include "document/KorvanaDocument.h"

#include <limits>

namespace korvana
{

int volumeRepeatInterval(GestureCode code, const KorvanaDocument* document)
{
    const int category = gestureCategory(code);
    // Every other category repeats as fast as allowed, 40 ms.
    if (category != GestureCategory::move && category != GestureCategory::incline)
        return minimumVolumeInterval;

    const DocumentConfig settings =
        document != nullptr ? document->getDocumentConfig() : DocumentConfig();
    const int hand = gestureHand(code);
    const int direction = gestureDirection(code);
    const bool left = hand == GestureHand::left;
    const bool right = hand == GestureHand::right;
    // The middle speed is kept whenever no case below matches: a hand that is neither left nor
    // right, or a direction or mode outside the listed ones.
    int speed = 50;

    if (category == GestureCategory::move && (left || right))
    {
        if (direction == GestureDirection::moveUp || direction == GestureDirection::moveDown)
            speed = left ? settings.getLeftYaxisSpeed() : settings.getRightYaxisSpeed();
        else if (direction == GestureDirection::moveLeft ||
                 direction == GestureDirection::moveRight)
            speed = left ? settings.getLeftXaxisSpeed() : settings.getRightXaxisSpeed();
        else if (direction == GestureDirection::moveForward ||
                 direction == GestureDirection::moveBackward)
            speed = left ? settings.getLeftZaxisSpeed() : settings.getRightZaxisSpeed();
    }
    else if (category == GestureCategory::incline && (left || right))
    {
        const int mode = gestureMode(code);
        // Outward or inward tilt counts as roll and upward or downward as pitch; a direction that
        // is neither leaves the speed at 50.
        const bool roll = direction == GestureDirection::inclineOutward ||
                          direction == GestureDirection::inclineInward;
        const bool pitch = direction == GestureDirection::inclineUpward ||
                           direction == GestureDirection::inclineDownward;

        if (mode == GestureMode::TriggerMode && roll)
            speed = left ? settings.getLeftTriggerInclineRollSpeed()
                         : settings.getRightTriggerInclineRollSpeed();
        else if (mode == GestureMode::TriggerMode && pitch)
            speed = left ? settings.getLeftTriggerInclinePitchSpeed()
                         : settings.getRightTriggerInclinePitchSpeed();
        else if (mode == GestureMode::SteeringMode && roll)
            speed = left ? settings.getLeftSteeringInclineRollSpeed()
                         : settings.getRightSteeringInclineRollSpeed();
        else if (mode == GestureMode::SteeringMode && pitch)
            speed = left ? settings.getLeftSteeringInclinePitchSpeed()
                         : settings.getRightSteeringInclinePitchSpeed();
    }

    // Speeds come from files and are not clamped: compute wide, then bound.
    const juce::int64 interval =
        (100 - static_cast<juce::int64>(speed)) * 3 + minimumVolumeInterval;
    // Each speed step below 100 adds 3 ms: speed 50 gives (100 - 50) * 3 + 40 = 190 ms, speed 100
    // gives 40 ms and speed 0 gives 340 ms. The 64-bit sum is clamped into int range, so an
    // extreme speed read from a file cannot overflow the conversion.
    return static_cast<int>(juce::jlimit<juce::int64>(std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max(), interval));
}

} // namespace korvana
