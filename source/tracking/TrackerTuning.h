#pragma once

namespace korvana
{

class DocumentConfig;

/** One incline reading's factor and dead zone (radians). */
struct InclineTuning
{
    float speed = 40.0f;
    float rest = 0.54f;
};

/** The values a hand tracker takes from the current document, already scaled
    into the units the tracker measures in. */
struct TrackerTuning
{
    enum Axis
    {
        x = 0,
        y = 1,
        z = 2
    };

    bool defaultToTriggerMode = true;
    bool trackFrontMostFinger = false;
    int fingersForOpen = 3;
    float axisSpeed[3] = {2.0f, 2.0f, 2.0f};
    float axisRest[3] = {0.0f, 0.0f, 0.0f}; // millimetres, or the mouse exponent
    bool moveLikeGamepad[3] = {true, true, true};
    InclineTuning triggerPitch, triggerRoll, steeringPitch, steeringRoll;

    /** The tuning of one hand (1 left, 2 right; anything else reads as right)
        derived from a document's settings. */
    static TrackerTuning fromDocument(const DocumentConfig& config, int hand);

    /** Document speed 0..100 to the axis factor: (value + 4) / 27. */
    static float axisSpeedFromSetting(int value) noexcept;
    /** Document speed to the incline factor: value / 50 * 35 + 5. */
    static float inclineSpeedFromSetting(int value) noexcept;
    /** Document rest to the incline dead zone in radians: value / 50 * 0.45. */
    static float inclineRestFromSetting(int value) noexcept;
};

} // namespace korvana
