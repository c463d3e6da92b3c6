/*
 * Declares the settings value one document carries: read-only getters, plus one withX per field
 * that returns a changed copy. Apart from construction, those copies are the only way to obtain a
 * different config. The left and right hands have matching sets of fields, which is the relation
 * mirrored relies on. fingersForOpen, the name and the picture are shared by both hands.
 */
#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace korvana
{

/** The per-document settings: how the two hand trackers react, which mode each hand
    starts in, the display name and the background picture. A value type that the
    document replaces as a whole; withX() returns a copy with one field replaced.
    Values are not clamped: only the editors restrict their ranges.
    The picture's pixel data is shared between copies and compared by identity. */
class DocumentConfig
{
public:
    /** All defaults; the name is the translated "untitled". */
    DocumentConfig();

    /** Every field, in declaration order. */
    DocumentConfig(const juce::Image& backgroundImage, bool leftDefaultToTriggerMode,
                   bool rightDefaultToTriggerMode, bool leftTrackFrontMostFinger,
                   bool rightTrackFrontMostFinger, int fingersForOpen, const juce::String& name,
                   int leftXaxisSpeed, int leftXaxisRest, int leftYaxisSpeed, int leftYaxisRest,
                   int leftZaxisSpeed, int leftZaxisRest, int rightXaxisSpeed, int rightXaxisRest,
                   int rightYaxisSpeed, int rightYaxisRest, int rightZaxisSpeed, int rightZaxisRest,
                   bool leftXaxisMoveLikeGamepad, bool rightXaxisMoveLikeGamepad,
                   bool leftYaxisMoveLikeGamepad, bool rightYaxisMoveLikeGamepad,
                   bool leftZaxisMoveLikeGamepad, bool rightZaxisMoveLikeGamepad,
                   int leftTriggerInclinePitchSpeed, int leftTriggerInclinePitchRest,
                   int leftTriggerInclineRollSpeed, int leftTriggerInclineRollRest,
                   int leftSteeringInclinePitchSpeed, int leftSteeringInclinePitchRest,
                   int leftSteeringInclineRollSpeed, int leftSteeringInclineRollRest,
                   int rightTriggerInclinePitchSpeed, int rightTriggerInclinePitchRest,
                   int rightTriggerInclineRollSpeed, int rightTriggerInclineRollRest,
                   int rightSteeringInclinePitchSpeed, int rightSteeringInclinePitchRest,
                   int rightSteeringInclineRollSpeed, int rightSteeringInclineRollRest);

    // Equality is by value for every field except the picture. Two configs built from the same
    // numbers compare equal if they hold the same image, or if both hold none.
    bool operator==(const DocumentConfig& other) const;
    // Defined through operator==, so the two can never disagree.
    bool operator!=(const DocumentConfig& other) const { return !operator==(other); }

    /** A copy in which every per-hand field of the left hand takes the right hand's
        value and the other way round; fingersForOpen, name and the picture stay. */
    DocumentConfig mirrored() const;

    // For a default-constructed config this is a null Image. The reference points into this config
    // and is valid only while the config lives, which matters because configs are replaced as a
    // whole.
    const juce::Image& getBackgroundImage() const noexcept { return backgroundImage; }
    bool getLeftDefaultToTriggerMode() const noexcept { return leftDefaultToTriggerMode; }
    bool getRightDefaultToTriggerMode() const noexcept { return rightDefaultToTriggerMode; }
    bool getLeftTrackFrontMostFinger() const noexcept { return leftTrackFrontMostFinger; }
    bool getRightTrackFrontMostFinger() const noexcept { return rightTrackFrontMostFinger; }
    // Returned as stored, default 3, with no bound applied.
    int getFingersForOpen() const noexcept { return fingersForOpen; }
    // Like the image getter, this returns a reference that dies with the config, so copy it if the
    // config may be replaced.
    const juce::String& getName() const noexcept { return name; }
    // The axis getters come in speed/rest pairs per axis and hand, with defaults of 50 and 15.
    int getLeftXaxisSpeed() const noexcept { return leftXaxisSpeed; }
    int getLeftXaxisRest() const noexcept { return leftXaxisRest; }
    int getLeftYaxisSpeed() const noexcept { return leftYaxisSpeed; }
    int getLeftYaxisRest() const noexcept { return leftYaxisRest; }
    int getLeftZaxisSpeed() const noexcept { return leftZaxisSpeed; }
    int getLeftZaxisRest() const noexcept { return leftZaxisRest; }
    int getRightXaxisSpeed() const noexcept { return rightXaxisSpeed; }
    int getRightXaxisRest() const noexcept { return rightXaxisRest; }
    int getRightYaxisSpeed() const noexcept { return rightYaxisSpeed; }
    int getRightYaxisRest() const noexcept { return rightYaxisRest; }
    int getRightZaxisSpeed() const noexcept { return rightZaxisSpeed; }
    int getRightZaxisRest() const noexcept { return rightZaxisRest; }
    // Gamepad flags: X and Y default to false, Z to true, on both hands.
    bool getLeftXaxisMoveLikeGamepad() const noexcept { return leftXaxisMoveLikeGamepad; }
    bool getRightXaxisMoveLikeGamepad() const noexcept { return rightXaxisMoveLikeGamepad; }
    bool getLeftYaxisMoveLikeGamepad() const noexcept { return leftYaxisMoveLikeGamepad; }
    bool getRightYaxisMoveLikeGamepad() const noexcept { return rightYaxisMoveLikeGamepad; }
    bool getLeftZaxisMoveLikeGamepad() const noexcept { return leftZaxisMoveLikeGamepad; }
    bool getRightZaxisMoveLikeGamepad() const noexcept { return rightZaxisMoveLikeGamepad; }
    // Incline getters: speed defaults to 50 and rest to 60 for every mode, direction and hand.
    int getLeftTriggerInclinePitchSpeed() const noexcept { return leftTriggerInclinePitchSpeed; }
    int getLeftTriggerInclinePitchRest() const noexcept { return leftTriggerInclinePitchRest; }
    int getLeftTriggerInclineRollSpeed() const noexcept { return leftTriggerInclineRollSpeed; }
    int getLeftTriggerInclineRollRest() const noexcept { return leftTriggerInclineRollRest; }
    int getLeftSteeringInclinePitchSpeed() const noexcept { return leftSteeringInclinePitchSpeed; }
    int getLeftSteeringInclinePitchRest() const noexcept { return leftSteeringInclinePitchRest; }
    int getLeftSteeringInclineRollSpeed() const noexcept { return leftSteeringInclineRollSpeed; }
    int getLeftSteeringInclineRollRest() const noexcept { return leftSteeringInclineRollRest; }
    int getRightTriggerInclinePitchSpeed() const noexcept { return rightTriggerInclinePitchSpeed; }
    int getRightTriggerInclinePitchRest() const noexcept { return rightTriggerInclinePitchRest; }
    int getRightTriggerInclineRollSpeed() const noexcept { return rightTriggerInclineRollSpeed; }
    int getRightTriggerInclineRollRest() const noexcept { return rightTriggerInclineRollRest; }
    // Same as the neighbouring getters, only spread over several lines.
    int getRightSteeringInclinePitchSpeed() const noexcept
    {
        return rightSteeringInclinePitchSpeed;
    }
    int getRightSteeringInclinePitchRest() const noexcept { return rightSteeringInclinePitchRest; }
    int getRightSteeringInclineRollSpeed() const noexcept { return rightSteeringInclineRollSpeed; }
    int getRightSteeringInclineRollRest() const noexcept { return rightSteeringInclineRollRest; }

    // None of these validates its argument or changes *this; each returns a new config differing
    // in one field.
    DocumentConfig withBackgroundImage(const juce::Image& newValue) const;
    DocumentConfig withLeftDefaultToTriggerMode(bool newValue) const;
    DocumentConfig withRightDefaultToTriggerMode(bool newValue) const;
    DocumentConfig withLeftTrackFrontMostFinger(bool newValue) const;
    DocumentConfig withRightTrackFrontMostFinger(bool newValue) const;
    DocumentConfig withFingersForOpen(int newValue) const;
    // Replaces the translated default name, and the new name is not translated.
    DocumentConfig withName(const juce::String& newValue) const;
    DocumentConfig withLeftXaxisSpeed(int newValue) const;
    DocumentConfig withLeftXaxisRest(int newValue) const;
    DocumentConfig withLeftYaxisSpeed(int newValue) const;
    DocumentConfig withLeftYaxisRest(int newValue) const;
    DocumentConfig withLeftZaxisSpeed(int newValue) const;
    DocumentConfig withLeftZaxisRest(int newValue) const;
    DocumentConfig withRightXaxisSpeed(int newValue) const;
    DocumentConfig withRightXaxisRest(int newValue) const;
    DocumentConfig withRightYaxisSpeed(int newValue) const;
    DocumentConfig withRightYaxisRest(int newValue) const;
    DocumentConfig withRightZaxisSpeed(int newValue) const;
    DocumentConfig withRightZaxisRest(int newValue) const;
    // Gamepad flag setters are ordered by axis, left before right, matching the full constructor's
    // parameter order.
    DocumentConfig withLeftXaxisMoveLikeGamepad(bool newValue) const;
    DocumentConfig withRightXaxisMoveLikeGamepad(bool newValue) const;
    DocumentConfig withLeftYaxisMoveLikeGamepad(bool newValue) const;
    DocumentConfig withRightYaxisMoveLikeGamepad(bool newValue) const;
    DocumentConfig withLeftZaxisMoveLikeGamepad(bool newValue) const;
    DocumentConfig withRightZaxisMoveLikeGamepad(bool newValue) const;
    // Sixteen incline setters follow: per hand, trigger then steering, pitch then roll, speed then
    // rest.
    DocumentConfig withLeftTriggerInclinePitchSpeed(int newValue) const;
    DocumentConfig withLeftTriggerInclinePitchRest(int newValue) const;
    DocumentConfig withLeftTriggerInclineRollSpeed(int newValue) const;
    DocumentConfig withLeftTriggerInclineRollRest(int newValue) const;
    DocumentConfig withLeftSteeringInclinePitchSpeed(int newValue) const;
    DocumentConfig withLeftSteeringInclinePitchRest(int newValue) const;
    DocumentConfig withLeftSteeringInclineRollSpeed(int newValue) const;
    DocumentConfig withLeftSteeringInclineRollRest(int newValue) const;
    DocumentConfig withRightTriggerInclinePitchSpeed(int newValue) const;
    DocumentConfig withRightTriggerInclinePitchRest(int newValue) const;
    DocumentConfig withRightTriggerInclineRollSpeed(int newValue) const;
    DocumentConfig withRightTriggerInclineRollRest(int newValue) const;
    DocumentConfig withRightSteeringInclinePitchSpeed(int newValue) const;
    DocumentConfig withRightSteeringInclinePitchRest(int newValue) const;
    DocumentConfig withRightSteeringInclineRollSpeed(int newValue) const;
    DocumentConfig withRightSteeringInclineRollRest(int newValue) const;

private:
    // Default-constructed, so it stays a null Image until a picture is set.
    juce::Image backgroundImage;
    // true on both hands by default, so two fresh documents start alike and mirroring a default
    // config changes nothing.
    bool leftDefaultToTriggerMode = true;
    bool rightDefaultToTriggerMode = true;
    bool leftTrackFrontMostFinger = false;
    bool rightTrackFrontMostFinger = false;
    // Not per hand, so mirrored leaves it where it is.
    int fingersForOpen = 3;
    // Empty here; only the no-argument constructor fills it with the translated default, while the
    // full constructor takes whatever it is given.
    juce::String name;
    // Per axis and hand: speed 50, rest 15, the same on both hands.
    int leftXaxisSpeed = 50;
    int leftXaxisRest = 15;
    int leftYaxisSpeed = 50;
    int leftYaxisRest = 15;
    int leftZaxisSpeed = 50;
    int leftZaxisRest = 15;
    int rightXaxisSpeed = 50;
    int rightXaxisRest = 15;
    int rightYaxisSpeed = 50;
    int rightYaxisRest = 15;
    int rightZaxisSpeed = 50;
    int rightZaxisRest = 15;
    // Listed by axis, left then right, unlike the axis speeds, which list the whole left hand
    // first. The full constructor's parameters follow the same order, so calls must too.
    bool leftXaxisMoveLikeGamepad = false;
    bool rightXaxisMoveLikeGamepad = false;
    bool leftYaxisMoveLikeGamepad = false;
    bool rightYaxisMoveLikeGamepad = false;
    // Z defaults to true while X and Y default to false.
    bool leftZaxisMoveLikeGamepad = true;
    bool rightZaxisMoveLikeGamepad = true;
    // Incline fields: speed 50 and rest 60 throughout, four per mode, two modes per hand.
    int leftTriggerInclinePitchSpeed = 50;
    int leftTriggerInclinePitchRest = 60;
    int leftTriggerInclineRollSpeed = 50;
    int leftTriggerInclineRollRest = 60;
    int leftSteeringInclinePitchSpeed = 50;
    int leftSteeringInclinePitchRest = 60;
    int leftSteeringInclineRollSpeed = 50;
    int leftSteeringInclineRollRest = 60;
    int rightTriggerInclinePitchSpeed = 50;
    int rightTriggerInclinePitchRest = 60;
    int rightTriggerInclineRollSpeed = 50;
    int rightTriggerInclineRollRest = 60;
    // The last incline group, the right-hand steering fields; they are swapped with the left-hand
    // steering fields in mirrored.
    int rightSteeringInclinePitchSpeed = 50;
    int rightSteeringInclinePitchRest = 60;
    int rightSteeringInclineRollSpeed = 50;
    int rightSteeringInclineRollRest = 60;
};

} // namespace korvana
