/*
 * Converts one hand's document settings into the scaled values a hand tracker uses. fromDocument
 * reads either the left or the right set of getters, maps each axis speed through
 * axisSpeedFromSetting, keeps each axis rest as its raw unsigned value, and turns each incline
 * speed and rest pair into an InclineTuning through the incline helper. Every conversion first
 * reads the stored int as an unsigned 32-bit value.
 */
#include "tracking/TrackerTuning.h"

#include "document/DocumentConfig.h"

#include <cstdint>

namespace korvana
{
namespace
{
// The settings are stored as ints but read as unsigned 32-bit values, so a
// negative value in a hand-edited file becomes a very large factor rather than
// a negative one.
float asUnsignedFloat(int value) noexcept
{
    return static_cast<float>(static_cast<std::uint32_t>(value));
}

// Arguments go speed first, then rest, matching the field order of InclineTuning.
InclineTuning incline(int speed, int rest) noexcept
{
    return {TrackerTuning::inclineSpeedFromSetting(speed),
            TrackerTuning::inclineRestFromSetting(rest)};
}
} // namespace

float TrackerTuning::axisSpeedFromSetting(int value) noexcept
{
    // A setting of 50 gives (50 + 4) / 27 = 2, the default axis speed; 0 still gives about 0.148,
    // so an axis never stops entirely.
    return (asUnsignedFloat(value) + 4.0f) / 27.0f;
}

float TrackerTuning::inclineSpeedFromSetting(int value) noexcept
{
    // A setting of 50 gives 50 / 50 * 35 + 5 = 40, the default incline speed; 0 leaves a floor of
    // 5.
    return asUnsignedFloat(value) / 50.0f * 35.0f + 5.0f;
}

float TrackerTuning::inclineRestFromSetting(int value) noexcept
{
    // A setting of 60 gives 60 / 50 * 0.45 = 0.54 radians, the default rest.
    return asUnsignedFloat(value) / 50.0f * 0.45f;
}

TrackerTuning TrackerTuning::fromDocument(const DocumentConfig& c, int hand)
{
    // Both branches below overwrite every field, so neither hand keeps any of these defaults.
    TrackerTuning t;
    t.fingersForOpen = c.getFingersForOpen();
    // Only 1 selects the left settings; 0, 2 or any other value takes the right-hand branch below.
    if (hand == 1)
    {
        t.defaultToTriggerMode = c.getLeftDefaultToTriggerMode();
        t.trackFrontMostFinger = c.getLeftTrackFrontMostFinger();
        // Indexed by the Axis enum: 0 is x, 1 is y, 2 is z.
        const int speeds[3] = {c.getLeftXaxisSpeed(), c.getLeftYaxisSpeed(), c.getLeftZaxisSpeed()};
        const int rests[3] = {c.getLeftXaxisRest(), c.getLeftYaxisRest(), c.getLeftZaxisRest()};
        const bool gamepad[3] = {c.getLeftXaxisMoveLikeGamepad(), c.getLeftYaxisMoveLikeGamepad(),
                                 c.getLeftZaxisMoveLikeGamepad()};
        for (int a = 0; a < 3; ++a)
        {
            t.axisSpeed[a] = axisSpeedFromSetting(speeds[a]);
            // The rest is not scaled: it stays in millimetres for a gamepad-style axis or feeds
            // the mouse exponent.
            t.axisRest[a] = asUnsignedFloat(rests[a]);
            t.moveLikeGamepad[a] = gamepad[a];
        }
        t.triggerPitch =
            incline(c.getLeftTriggerInclinePitchSpeed(), c.getLeftTriggerInclinePitchRest());
        t.triggerRoll =
            incline(c.getLeftTriggerInclineRollSpeed(), c.getLeftTriggerInclineRollRest());
        t.steeringPitch =
            incline(c.getLeftSteeringInclinePitchSpeed(), c.getLeftSteeringInclinePitchRest());
        t.steeringRoll =
            incline(c.getLeftSteeringInclineRollSpeed(), c.getLeftSteeringInclineRollRest());
        return t;
    }

    // The right hand repeats the left-hand steps with the Right getters, so a change to one branch
    // needs the same change in the other.
    t.defaultToTriggerMode = c.getRightDefaultToTriggerMode();
    t.trackFrontMostFinger = c.getRightTrackFrontMostFinger();
    const int speeds[3] = {c.getRightXaxisSpeed(), c.getRightYaxisSpeed(), c.getRightZaxisSpeed()};
    const int rests[3] = {c.getRightXaxisRest(), c.getRightYaxisRest(), c.getRightZaxisRest()};
    const bool gamepad[3] = {c.getRightXaxisMoveLikeGamepad(), c.getRightYaxisMoveLikeGamepad(),
                             c.getRightZaxisMoveLikeGamepad()};
    for (int a = 0; a < 3; ++a)
    {
        t.axisSpeed[a] = axisSpeedFromSetting(speeds[a]);
        t.axisRest[a] = asUnsignedFloat(rests[a]);
        t.moveLikeGamepad[a] = gamepad[a];
    }
    t.triggerPitch =
        incline(c.getRightTriggerInclinePitchSpeed(), c.getRightTriggerInclinePitchRest());
    t.triggerRoll =
        incline(c.getRightTriggerInclineRollSpeed(), c.getRightTriggerInclineRollRest());
    t.steeringPitch =
        incline(c.getRightSteeringInclinePitchSpeed(), c.getRightSteeringInclinePitchRest());
    t.steeringRoll =
        incline(c.getRightSteeringInclineRollSpeed(), c.getRightSteeringInclineRollRest());
    return t;
}

} // namespace korvana
