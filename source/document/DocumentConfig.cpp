/*
 * Implements the per-document settings value: construction, field-by-field equality, a left/right
 * mirror and one copy-and-replace method per field. Every method that yields a different config
 * works on a copy of *this and returns it, so a config that is already held elsewhere never
 * changes underneath its holder. This is what lets an undo step keep an old and a new config side
 * by side.
 */
#include "document/DocumentConfig.h"

#include <utility>

namespace korvana
{

// Only the name is set here, and every other field keeps its in-class default. A fresh config
// therefore has both hands in trigger mode, fingersForOpen 3, axis speed 50 and rest 15, and
// incline speed 50 and rest 60. The name is translated once, at construction, so a later change of
// language does not rename an existing config.
DocumentConfig::DocumentConfig()
    : name(juce::translate("untitled"))
{
}

// Copies each argument into the field of the same name, with no check or clamp. Most parameters
// are runs of int or bool, so arguments passed in the wrong position still compile; a caller must
// follow the declaration order exactly.
DocumentConfig::DocumentConfig(
    const juce::Image& backgroundImage_, bool leftDefaultToTriggerMode_,
    bool rightDefaultToTriggerMode_, bool leftTrackFrontMostFinger_,
    bool rightTrackFrontMostFinger_, int fingersForOpen_, const juce::String& name_,
    int leftXaxisSpeed_, int leftXaxisRest_, int leftYaxisSpeed_, int leftYaxisRest_,
    int leftZaxisSpeed_, int leftZaxisRest_, int rightXaxisSpeed_, int rightXaxisRest_,
    int rightYaxisSpeed_, int rightYaxisRest_, int rightZaxisSpeed_, int rightZaxisRest_,
    bool leftXaxisMoveLikeGamepad_, bool rightXaxisMoveLikeGamepad_, bool leftYaxisMoveLikeGamepad_,
    bool rightYaxisMoveLikeGamepad_, bool leftZaxisMoveLikeGamepad_,
    bool rightZaxisMoveLikeGamepad_, int leftTriggerInclinePitchSpeed_,
    int leftTriggerInclinePitchRest_, int leftTriggerInclineRollSpeed_,
    int leftTriggerInclineRollRest_, int leftSteeringInclinePitchSpeed_,
    int leftSteeringInclinePitchRest_, int leftSteeringInclineRollSpeed_,
    int leftSteeringInclineRollRest_, int rightTriggerInclinePitchSpeed_,
    int rightTriggerInclinePitchRest_, int rightTriggerInclineRollSpeed_,
    int rightTriggerInclineRollRest_, int rightSteeringInclinePitchSpeed_,
    int rightSteeringInclinePitchRest_, int rightSteeringInclineRollSpeed_,
    int rightSteeringInclineRollRest_)
    : backgroundImage(backgroundImage_)
    , leftDefaultToTriggerMode(leftDefaultToTriggerMode_)
    , rightDefaultToTriggerMode(rightDefaultToTriggerMode_)
    , leftTrackFrontMostFinger(leftTrackFrontMostFinger_)
    , rightTrackFrontMostFinger(rightTrackFrontMostFinger_)
    , fingersForOpen(fingersForOpen_)
    , name(name_)
    , leftXaxisSpeed(leftXaxisSpeed_)
    , leftXaxisRest(leftXaxisRest_)
    , leftYaxisSpeed(leftYaxisSpeed_)
    , leftYaxisRest(leftYaxisRest_)
    , leftZaxisSpeed(leftZaxisSpeed_)
    , leftZaxisRest(leftZaxisRest_)
    , rightXaxisSpeed(rightXaxisSpeed_)
    , rightXaxisRest(rightXaxisRest_)
    , rightYaxisSpeed(rightYaxisSpeed_)
    , rightYaxisRest(rightYaxisRest_)
    , rightZaxisSpeed(rightZaxisSpeed_)
    , rightZaxisRest(rightZaxisRest_)
    , leftXaxisMoveLikeGamepad(leftXaxisMoveLikeGamepad_)
    , rightXaxisMoveLikeGamepad(rightXaxisMoveLikeGamepad_)
    , leftYaxisMoveLikeGamepad(leftYaxisMoveLikeGamepad_)
    , rightYaxisMoveLikeGamepad(rightYaxisMoveLikeGamepad_)
    , leftZaxisMoveLikeGamepad(leftZaxisMoveLikeGamepad_)
    , rightZaxisMoveLikeGamepad(rightZaxisMoveLikeGamepad_)
    , leftTriggerInclinePitchSpeed(leftTriggerInclinePitchSpeed_)
    , leftTriggerInclinePitchRest(leftTriggerInclinePitchRest_)
    , leftTriggerInclineRollSpeed(leftTriggerInclineRollSpeed_)
    , leftTriggerInclineRollRest(leftTriggerInclineRollRest_)
    , leftSteeringInclinePitchSpeed(leftSteeringInclinePitchSpeed_)
    , leftSteeringInclinePitchRest(leftSteeringInclinePitchRest_)
    , leftSteeringInclineRollSpeed(leftSteeringInclineRollSpeed_)
    , leftSteeringInclineRollRest(leftSteeringInclineRollRest_)
    , rightTriggerInclinePitchSpeed(rightTriggerInclinePitchSpeed_)
    , rightTriggerInclinePitchRest(rightTriggerInclinePitchRest_)
    , rightTriggerInclineRollSpeed(rightTriggerInclineRollSpeed_)
    , rightTriggerInclineRollRest(rightTriggerInclineRollRest_)
    , rightSteeringInclinePitchSpeed(rightSteeringInclinePitchSpeed_)
    , rightSteeringInclinePitchRest(rightSteeringInclinePitchRest_)
    , rightSteeringInclineRollSpeed(rightSteeringInclineRollSpeed_)
    , rightSteeringInclineRollRest(rightSteeringInclineRollRest_)
{
}

// Compares every field, including the name. Following the image rule, two configs holding
// separately loaded copies of the same picture are unequal, while two with no picture are equal. A
// field added to the class must be added here too, or configs differing only in that field would
// compare equal.
bool DocumentConfig::operator==(const DocumentConfig& other) const
{
    // juce::Image compares the identity of its shared pixel data.
    return backgroundImage == other.backgroundImage &&
           leftDefaultToTriggerMode == other.leftDefaultToTriggerMode &&
           rightDefaultToTriggerMode == other.rightDefaultToTriggerMode &&
           leftTrackFrontMostFinger == other.leftTrackFrontMostFinger &&
           rightTrackFrontMostFinger == other.rightTrackFrontMostFinger &&
           fingersForOpen == other.fingersForOpen && name == other.name &&
           leftXaxisSpeed == other.leftXaxisSpeed && leftXaxisRest == other.leftXaxisRest &&
           leftYaxisSpeed == other.leftYaxisSpeed && leftYaxisRest == other.leftYaxisRest &&
           leftZaxisSpeed == other.leftZaxisSpeed && leftZaxisRest == other.leftZaxisRest &&
           rightXaxisSpeed == other.rightXaxisSpeed && rightXaxisRest == other.rightXaxisRest &&
           rightYaxisSpeed == other.rightYaxisSpeed && rightYaxisRest == other.rightYaxisRest &&
           rightZaxisSpeed == other.rightZaxisSpeed && rightZaxisRest == other.rightZaxisRest &&
           leftXaxisMoveLikeGamepad == other.leftXaxisMoveLikeGamepad &&
           rightXaxisMoveLikeGamepad == other.rightXaxisMoveLikeGamepad &&
           leftYaxisMoveLikeGamepad == other.leftYaxisMoveLikeGamepad &&
           rightYaxisMoveLikeGamepad == other.rightYaxisMoveLikeGamepad &&
           leftZaxisMoveLikeGamepad == other.leftZaxisMoveLikeGamepad &&
           rightZaxisMoveLikeGamepad == other.rightZaxisMoveLikeGamepad &&
           leftTriggerInclinePitchSpeed == other.leftTriggerInclinePitchSpeed &&
           leftTriggerInclinePitchRest == other.leftTriggerInclinePitchRest &&
           leftTriggerInclineRollSpeed == other.leftTriggerInclineRollSpeed &&
           leftTriggerInclineRollRest == other.leftTriggerInclineRollRest &&
           leftSteeringInclinePitchSpeed == other.leftSteeringInclinePitchSpeed &&
           leftSteeringInclinePitchRest == other.leftSteeringInclinePitchRest &&
           leftSteeringInclineRollSpeed == other.leftSteeringInclineRollSpeed &&
           leftSteeringInclineRollRest == other.leftSteeringInclineRollRest &&
           rightTriggerInclinePitchSpeed == other.rightTriggerInclinePitchSpeed &&
           rightTriggerInclinePitchRest == other.rightTriggerInclinePitchRest &&
           rightTriggerInclineRollSpeed == other.rightTriggerInclineRollSpeed &&
           rightTriggerInclineRollRest == other.rightTriggerInclineRollRest &&
           rightSteeringInclinePitchSpeed == other.rightSteeringInclinePitchSpeed &&
           rightSteeringInclinePitchRest == other.rightSteeringInclinePitchRest &&
           rightSteeringInclineRollSpeed == other.rightSteeringInclineRollSpeed &&
           rightSteeringInclineRollRest == other.rightSteeringInclineRollRest;
}

// Worked example: with leftXaxisSpeed 70 and rightXaxisSpeed 40, the result has leftXaxisSpeed 40
// and rightXaxisSpeed 70. Because every step is a swap, calling mirrored twice gives a config
// equal to the original.
DocumentConfig DocumentConfig::mirrored() const
{
    // Starting from a full copy is what carries the unpaired fields over; only the pairs listed
    // below are touched afterwards.
    DocumentConfig copy(*this);
    // Each swap exchanges a left field with the right field of the same name. A new per-hand field
    // left out of this list would stay on its own hand when the config is mirrored.
    std::swap(copy.leftDefaultToTriggerMode, copy.rightDefaultToTriggerMode);
    std::swap(copy.leftTrackFrontMostFinger, copy.rightTrackFrontMostFinger);
    // The axis defaults are the same on both hands (50 and 15), so mirroring a default config
    // returns one equal to it.
    std::swap(copy.leftXaxisSpeed, copy.rightXaxisSpeed);
    std::swap(copy.leftXaxisRest, copy.rightXaxisRest);
    std::swap(copy.leftYaxisSpeed, copy.rightYaxisSpeed);
    std::swap(copy.leftYaxisRest, copy.rightYaxisRest);
    std::swap(copy.leftZaxisSpeed, copy.rightZaxisSpeed);
    std::swap(copy.leftZaxisRest, copy.rightZaxisRest);
    // The gamepad flags are swapped per axis as well. Their defaults are symmetric too: Z true and
    // X, Y false on both hands.
    std::swap(copy.leftXaxisMoveLikeGamepad, copy.rightXaxisMoveLikeGamepad);
    std::swap(copy.leftYaxisMoveLikeGamepad, copy.rightYaxisMoveLikeGamepad);
    std::swap(copy.leftZaxisMoveLikeGamepad, copy.rightZaxisMoveLikeGamepad);
    // The incline fields form eight pairs (trigger and steering, times pitch and roll, times speed
    // and rest), and each is swapped with its right-hand twin.
    std::swap(copy.leftTriggerInclinePitchSpeed, copy.rightTriggerInclinePitchSpeed);
    std::swap(copy.leftTriggerInclinePitchRest, copy.rightTriggerInclinePitchRest);
    std::swap(copy.leftTriggerInclineRollSpeed, copy.rightTriggerInclineRollSpeed);
    std::swap(copy.leftTriggerInclineRollRest, copy.rightTriggerInclineRollRest);
    std::swap(copy.leftSteeringInclinePitchSpeed, copy.rightSteeringInclinePitchSpeed);
    std::swap(copy.leftSteeringInclinePitchRest, copy.rightSteeringInclinePitchRest);
    std::swap(copy.leftSteeringInclineRollSpeed, copy.rightSteeringInclineRollSpeed);
    std::swap(copy.leftSteeringInclineRollRest, copy.rightSteeringInclineRollRest);
    return copy;
}

// Assignment makes the copy hold the same pixel data as newValue, so it compares equal only to
// configs holding that same image.
DocumentConfig DocumentConfig::withBackgroundImage(const juce::Image& newValue) const
{
    DocumentConfig copy(*this);
    copy.backgroundImage = newValue;
    return copy;
}

// Every withX below follows this pattern: copy all fields, replace one, return the copy. *this is
// const and keeps its values, so the old and new configs can both be kept, as
// DocumentConfigChangedAction does.
DocumentConfig DocumentConfig::withLeftDefaultToTriggerMode(bool newValue) const
{
    DocumentConfig copy(*this);
    copy.leftDefaultToTriggerMode = newValue;
    return copy;
}

// Passing the value already stored still returns a new object, and that object compares equal to
// *this.
DocumentConfig DocumentConfig::withRightDefaultToTriggerMode(bool newValue) const
{
    DocumentConfig copy(*this);
    copy.rightDefaultToTriggerMode = newValue;
    return copy;
}

// Nothing ties the two hands' tracking flags together; each can be set without regard to the
// other.
DocumentConfig DocumentConfig::withLeftTrackFrontMostFinger(bool newValue) const
{
    DocumentConfig copy(*this);
    copy.leftTrackFrontMostFinger = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withRightTrackFrontMostFinger(bool newValue) const
{
    DocumentConfig copy(*this);
    copy.rightTrackFrontMostFinger = newValue;
    return copy;
}

// The count is stored exactly as given; with the default of 3, withFingersForOpen(3) yields a
// config equal to *this.
DocumentConfig DocumentConfig::withFingersForOpen(int newValue) const
{
    DocumentConfig copy(*this);
    copy.fingersForOpen = newValue;
    return copy;
}

// The name is stored as passed, an empty one included, and is not translated, unlike the default
// set by the no-argument constructor.
DocumentConfig DocumentConfig::withName(const juce::String& newValue) const
{
    DocumentConfig copy(*this);
    copy.name = newValue;
    return copy;
}

// Speed and rest are separate fields: raising leftXaxisSpeed from 50 to 80 leaves leftXaxisRest at
// 15 and the right X axis at 50.
DocumentConfig DocumentConfig::withLeftXaxisSpeed(int newValue) const
{
    DocumentConfig copy(*this);
    copy.leftXaxisSpeed = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withLeftXaxisRest(int newValue) const
{
    DocumentConfig copy(*this);
    copy.leftXaxisRest = newValue;
    return copy;
}

// Each axis has its own pair, so changing Y touches neither X nor Z.
DocumentConfig DocumentConfig::withLeftYaxisSpeed(int newValue) const
{
    DocumentConfig copy(*this);
    copy.leftYaxisSpeed = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withLeftYaxisRest(int newValue) const
{
    DocumentConfig copy(*this);
    copy.leftYaxisRest = newValue;
    return copy;
}

// The Z speed is independent of the Z gamepad flag, which has its own setter further down.
DocumentConfig DocumentConfig::withLeftZaxisSpeed(int newValue) const
{
    DocumentConfig copy(*this);
    copy.leftZaxisSpeed = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withLeftZaxisRest(int newValue) const
{
    DocumentConfig copy(*this);
    copy.leftZaxisRest = newValue;
    return copy;
}

// The right-hand setters match the left-hand ones field for field, which is what allows mirrored
// to pair each left field with exactly one right field.
DocumentConfig DocumentConfig::withRightXaxisSpeed(int newValue) const
{
    DocumentConfig copy(*this);
    copy.rightXaxisSpeed = newValue;
    return copy;
}

// Example: withRightXaxisRest(20) on defaults gives right X rest 20 with left X rest still 15;
// mirrored on that result gives left 20 and right 15.
DocumentConfig DocumentConfig::withRightXaxisRest(int newValue) const
{
    DocumentConfig copy(*this);
    copy.rightXaxisRest = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withRightYaxisSpeed(int newValue) const
{
    DocumentConfig copy(*this);
    copy.rightYaxisSpeed = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withRightYaxisRest(int newValue) const
{
    DocumentConfig copy(*this);
    copy.rightYaxisRest = newValue;
    return copy;
}

// The Z pair of the right hand; like every axis setter it accepts any int, zero and negatives
// included.
DocumentConfig DocumentConfig::withRightZaxisSpeed(int newValue) const
{
    DocumentConfig copy(*this);
    copy.rightZaxisSpeed = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withRightZaxisRest(int newValue) const
{
    DocumentConfig copy(*this);
    copy.rightZaxisRest = newValue;
    return copy;
}

// Setting one gamepad flag makes the hands differ: withLeftXaxisMoveLikeGamepad(true) on defaults
// gives a config that is no longer equal to its own mirror.
DocumentConfig DocumentConfig::withLeftXaxisMoveLikeGamepad(bool newValue) const
{
    DocumentConfig copy(*this);
    copy.leftXaxisMoveLikeGamepad = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withRightXaxisMoveLikeGamepad(bool newValue) const
{
    DocumentConfig copy(*this);
    copy.rightXaxisMoveLikeGamepad = newValue;
    return copy;
}

// The Y flag defaults to false like X, so passing false on defaults returns an equal config.
DocumentConfig DocumentConfig::withLeftYaxisMoveLikeGamepad(bool newValue) const
{
    DocumentConfig copy(*this);
    copy.leftYaxisMoveLikeGamepad = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withRightYaxisMoveLikeGamepad(bool newValue) const
{
    DocumentConfig copy(*this);
    copy.rightYaxisMoveLikeGamepad = newValue;
    return copy;
}

// The Z flags default to true, unlike X and Y, so passing true here on defaults returns an equal
// config.
DocumentConfig DocumentConfig::withLeftZaxisMoveLikeGamepad(bool newValue) const
{
    DocumentConfig copy(*this);
    copy.leftZaxisMoveLikeGamepad = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withRightZaxisMoveLikeGamepad(bool newValue) const
{
    DocumentConfig copy(*this);
    copy.rightZaxisMoveLikeGamepad = newValue;
    return copy;
}

// The incline setters cover sixteen fields: per hand, trigger and steering, each with pitch and
// roll, each with speed and rest.
DocumentConfig DocumentConfig::withLeftTriggerInclinePitchSpeed(int newValue) const
{
    DocumentConfig copy(*this);
    copy.leftTriggerInclinePitchSpeed = newValue;
    return copy;
}

// Incline rests default to 60 and axis rests to 15. A setter never falls back to either default;
// it stores newValue exactly.
DocumentConfig DocumentConfig::withLeftTriggerInclinePitchRest(int newValue) const
{
    DocumentConfig copy(*this);
    copy.leftTriggerInclinePitchRest = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withLeftTriggerInclineRollSpeed(int newValue) const
{
    DocumentConfig copy(*this);
    copy.leftTriggerInclineRollSpeed = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withLeftTriggerInclineRollRest(int newValue) const
{
    DocumentConfig copy(*this);
    copy.leftTriggerInclineRollRest = newValue;
    return copy;
}

// Steering fields are separate from trigger fields, so changing the steering pitch leaves the
// trigger pitch as it was.
DocumentConfig DocumentConfig::withLeftSteeringInclinePitchSpeed(int newValue) const
{
    DocumentConfig copy(*this);
    copy.leftSteeringInclinePitchSpeed = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withLeftSteeringInclinePitchRest(int newValue) const
{
    DocumentConfig copy(*this);
    copy.leftSteeringInclinePitchRest = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withLeftSteeringInclineRollSpeed(int newValue) const
{
    DocumentConfig copy(*this);
    copy.leftSteeringInclineRollSpeed = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withLeftSteeringInclineRollRest(int newValue) const
{
    DocumentConfig copy(*this);
    copy.leftSteeringInclineRollRest = newValue;
    return copy;
}

// Right-hand trigger inclines, paired one to one with the left-hand ones in mirrored.
DocumentConfig DocumentConfig::withRightTriggerInclinePitchSpeed(int newValue) const
{
    DocumentConfig copy(*this);
    copy.rightTriggerInclinePitchSpeed = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withRightTriggerInclinePitchRest(int newValue) const
{
    DocumentConfig copy(*this);
    copy.rightTriggerInclinePitchRest = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withRightTriggerInclineRollSpeed(int newValue) const
{
    DocumentConfig copy(*this);
    copy.rightTriggerInclineRollSpeed = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withRightTriggerInclineRollRest(int newValue) const
{
    DocumentConfig copy(*this);
    copy.rightTriggerInclineRollRest = newValue;
    return copy;
}

// Right-hand steering inclines, the last group that mirrored swaps.
DocumentConfig DocumentConfig::withRightSteeringInclinePitchSpeed(int newValue) const
{
    DocumentConfig copy(*this);
    copy.rightSteeringInclinePitchSpeed = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withRightSteeringInclinePitchRest(int newValue) const
{
    DocumentConfig copy(*this);
    copy.rightSteeringInclinePitchRest = newValue;
    return copy;
}

DocumentConfig DocumentConfig::withRightSteeringInclineRollSpeed(int newValue) const
{
    DocumentConfig copy(*this);
    copy.rightSteeringInclineRollSpeed = newValue;
    return copy;
}

// Last of the setters. A new field needs its own withX like these, plus entries in the full
// constructor and operator==, and in mirrored if it belongs to one hand.
DocumentConfig DocumentConfig::withRightSteeringInclineRollRest(int newValue) const
{
    DocumentConfig copy(*this);
    copy.rightSteeringInclineRollRest = newValue;
    return copy;
}

} // namespace korvana
