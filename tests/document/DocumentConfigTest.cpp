/*
 * Checks DocumentConfig, a value type of 41 fields, through four tables kept in the same field
 * order: fieldsOf renders each field as text, fieldNames names it, and changeOneField and
 * keepOneField copy a config through its with-methods. The tests compare these tables position by
 * position, so a new field needs an entry at the same index in all four, and in distinctConfig and
 * distinctFields. The tests cover the defaults, the full constructor's argument order, one-field
 * copies, equality of the picture by pixel identity, mirroring between hands, and values outside
 * the usual ranges.
 */
#include "document/DocumentConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace korvana
{
namespace
{
/** Every field as text, in declaration order; the picture by its identity. */
std::vector<std::string> fieldsOf(const DocumentConfig& c)
{
    // The picture is rendered as the address of its pixel data, so two configs render alike only
    // when they share the same image data; an invalid image renders as "null". Booleans pass
    // through std::to_string and so render as "0" or "1".
    const auto image = c.getBackgroundImage();
    // The order of these entries is the declaration order the other tables follow. Moving one
    // entry shifts the meaning of every later index in fieldNames, changeOneField and
    // distinctFields.
    return {
        image.isValid() ? std::to_string(reinterpret_cast<std::uintptr_t>(image.getPixelData()))
                        : "null",
        std::to_string(c.getLeftDefaultToTriggerMode()),
        std::to_string(c.getRightDefaultToTriggerMode()),
        std::to_string(c.getLeftTrackFrontMostFinger()),
        std::to_string(c.getRightTrackFrontMostFinger()),
        std::to_string(c.getFingersForOpen()),
        c.getName().toStdString(),
        std::to_string(c.getLeftXaxisSpeed()),
        std::to_string(c.getLeftXaxisRest()),
        std::to_string(c.getLeftYaxisSpeed()),
        std::to_string(c.getLeftYaxisRest()),
        std::to_string(c.getLeftZaxisSpeed()),
        std::to_string(c.getLeftZaxisRest()),
        std::to_string(c.getRightXaxisSpeed()),
        std::to_string(c.getRightXaxisRest()),
        std::to_string(c.getRightYaxisSpeed()),
        std::to_string(c.getRightYaxisRest()),
        std::to_string(c.getRightZaxisSpeed()),
        std::to_string(c.getRightZaxisRest()),
        std::to_string(c.getLeftXaxisMoveLikeGamepad()),
        std::to_string(c.getRightXaxisMoveLikeGamepad()),
        std::to_string(c.getLeftYaxisMoveLikeGamepad()),
        std::to_string(c.getRightYaxisMoveLikeGamepad()),
        std::to_string(c.getLeftZaxisMoveLikeGamepad()),
        std::to_string(c.getRightZaxisMoveLikeGamepad()),
        std::to_string(c.getLeftTriggerInclinePitchSpeed()),
        std::to_string(c.getLeftTriggerInclinePitchRest()),
        std::to_string(c.getLeftTriggerInclineRollSpeed()),
        std::to_string(c.getLeftTriggerInclineRollRest()),
        std::to_string(c.getLeftSteeringInclinePitchSpeed()),
        std::to_string(c.getLeftSteeringInclinePitchRest()),
        std::to_string(c.getLeftSteeringInclineRollSpeed()),
        std::to_string(c.getLeftSteeringInclineRollRest()),
        std::to_string(c.getRightTriggerInclinePitchSpeed()),
        std::to_string(c.getRightTriggerInclinePitchRest()),
        std::to_string(c.getRightTriggerInclineRollSpeed()),
        std::to_string(c.getRightTriggerInclineRollRest()),
        std::to_string(c.getRightSteeringInclinePitchSpeed()),
        std::to_string(c.getRightSteeringInclinePitchRest()),
        std::to_string(c.getRightSteeringInclineRollSpeed()),
        std::to_string(c.getRightSteeringInclineRollRest()),
    };
}

// Indexed exactly like fieldsOf. It labels failures through SCOPED_TRACE, and the mirroring test
// searches it for a field's other-hand partner by swapping the "left" or "right" prefix.
const char* const fieldNames[] = {"backgroundImage",
                                  "leftDefaultToTriggerMode",
                                  "rightDefaultToTriggerMode",
                                  "leftTrackFrontMostFinger",
                                  "rightTrackFrontMostFinger",
                                  "fingersForOpen",
                                  "name",
                                  "leftXaxisSpeed",
                                  "leftXaxisRest",
                                  "leftYaxisSpeed",
                                  "leftYaxisRest",
                                  "leftZaxisSpeed",
                                  "leftZaxisRest",
                                  "rightXaxisSpeed",
                                  "rightXaxisRest",
                                  "rightYaxisSpeed",
                                  "rightYaxisRest",
                                  "rightZaxisSpeed",
                                  "rightZaxisRest",
                                  "leftXaxisMoveLikeGamepad",
                                  "rightXaxisMoveLikeGamepad",
                                  "leftYaxisMoveLikeGamepad",
                                  "rightYaxisMoveLikeGamepad",
                                  "leftZaxisMoveLikeGamepad",
                                  "rightZaxisMoveLikeGamepad",
                                  "leftTriggerInclinePitchSpeed",
                                  "leftTriggerInclinePitchRest",
                                  "leftTriggerInclineRollSpeed",
                                  "leftTriggerInclineRollRest",
                                  "leftSteeringInclinePitchSpeed",
                                  "leftSteeringInclinePitchRest",
                                  "leftSteeringInclineRollSpeed",
                                  "leftSteeringInclineRollRest",
                                  "rightTriggerInclinePitchSpeed",
                                  "rightTriggerInclinePitchRest",
                                  "rightTriggerInclineRollSpeed",
                                  "rightTriggerInclineRollRest",
                                  "rightSteeringInclinePitchSpeed",
                                  "rightSteeringInclinePitchRest",
                                  "rightSteeringInclineRollSpeed",
                                  "rightSteeringInclineRollRest"};

/** One-field copies by field index: each replaces its field with a value unlike any default. */
const std::vector<std::function<DocumentConfig(const DocumentConfig&)>> changeOneField = {
    [](const DocumentConfig& c)
    { return c.withBackgroundImage(juce::Image(juce::Image::RGB, 4, 3, true)); },
    [](const DocumentConfig& c)
    { return c.withLeftDefaultToTriggerMode(!c.getLeftDefaultToTriggerMode()); },
    [](const DocumentConfig& c)
    { return c.withRightDefaultToTriggerMode(!c.getRightDefaultToTriggerMode()); },
    [](const DocumentConfig& c)
    { return c.withLeftTrackFrontMostFinger(!c.getLeftTrackFrontMostFinger()); },
    [](const DocumentConfig& c)
    { return c.withRightTrackFrontMostFinger(!c.getRightTrackFrontMostFinger()); },
    [](const DocumentConfig& c) { return c.withFingersForOpen(205); },
    [](const DocumentConfig& c) { return c.withName(juce::String("Racing")); },
    [](const DocumentConfig& c) { return c.withLeftXaxisSpeed(207); },
    [](const DocumentConfig& c) { return c.withLeftXaxisRest(208); },
    [](const DocumentConfig& c) { return c.withLeftYaxisSpeed(209); },
    [](const DocumentConfig& c) { return c.withLeftYaxisRest(210); },
    [](const DocumentConfig& c) { return c.withLeftZaxisSpeed(211); },
    [](const DocumentConfig& c) { return c.withLeftZaxisRest(212); },
    [](const DocumentConfig& c) { return c.withRightXaxisSpeed(213); },
    [](const DocumentConfig& c) { return c.withRightXaxisRest(214); },
    [](const DocumentConfig& c) { return c.withRightYaxisSpeed(215); },
    [](const DocumentConfig& c) { return c.withRightYaxisRest(216); },
    [](const DocumentConfig& c) { return c.withRightZaxisSpeed(217); },
    [](const DocumentConfig& c) { return c.withRightZaxisRest(218); },
    [](const DocumentConfig& c)
    { return c.withLeftXaxisMoveLikeGamepad(!c.getLeftXaxisMoveLikeGamepad()); },
    [](const DocumentConfig& c)
    { return c.withRightXaxisMoveLikeGamepad(!c.getRightXaxisMoveLikeGamepad()); },
    [](const DocumentConfig& c)
    { return c.withLeftYaxisMoveLikeGamepad(!c.getLeftYaxisMoveLikeGamepad()); },
    [](const DocumentConfig& c)
    { return c.withRightYaxisMoveLikeGamepad(!c.getRightYaxisMoveLikeGamepad()); },
    [](const DocumentConfig& c)
    { return c.withLeftZaxisMoveLikeGamepad(!c.getLeftZaxisMoveLikeGamepad()); },
    [](const DocumentConfig& c)
    { return c.withRightZaxisMoveLikeGamepad(!c.getRightZaxisMoveLikeGamepad()); },
    [](const DocumentConfig& c) { return c.withLeftTriggerInclinePitchSpeed(225); },
    [](const DocumentConfig& c) { return c.withLeftTriggerInclinePitchRest(226); },
    [](const DocumentConfig& c) { return c.withLeftTriggerInclineRollSpeed(227); },
    [](const DocumentConfig& c) { return c.withLeftTriggerInclineRollRest(228); },
    [](const DocumentConfig& c) { return c.withLeftSteeringInclinePitchSpeed(229); },
    [](const DocumentConfig& c) { return c.withLeftSteeringInclinePitchRest(230); },
    [](const DocumentConfig& c) { return c.withLeftSteeringInclineRollSpeed(231); },
    [](const DocumentConfig& c) { return c.withLeftSteeringInclineRollRest(232); },
    [](const DocumentConfig& c) { return c.withRightTriggerInclinePitchSpeed(233); },
    [](const DocumentConfig& c) { return c.withRightTriggerInclinePitchRest(234); },
    [](const DocumentConfig& c) { return c.withRightTriggerInclineRollSpeed(235); },
    [](const DocumentConfig& c) { return c.withRightTriggerInclineRollRest(236); },
    [](const DocumentConfig& c) { return c.withRightSteeringInclinePitchSpeed(237); },
    [](const DocumentConfig& c) { return c.withRightSteeringInclinePitchRest(238); },
    [](const DocumentConfig& c) { return c.withRightSteeringInclineRollSpeed(239); },
    [](const DocumentConfig& c) { return c.withRightSteeringInclineRollRest(240); },
};

/** Copies with one field set to the value it already has. */
const std::vector<std::function<DocumentConfig(const DocumentConfig&)>> keepOneField = {
    [](const DocumentConfig& c) { return c.withBackgroundImage(c.getBackgroundImage()); },
    [](const DocumentConfig& c)
    { return c.withLeftDefaultToTriggerMode(c.getLeftDefaultToTriggerMode()); },
    [](const DocumentConfig& c)
    { return c.withRightDefaultToTriggerMode(c.getRightDefaultToTriggerMode()); },
    [](const DocumentConfig& c)
    { return c.withLeftTrackFrontMostFinger(c.getLeftTrackFrontMostFinger()); },
    [](const DocumentConfig& c)
    { return c.withRightTrackFrontMostFinger(c.getRightTrackFrontMostFinger()); },
    [](const DocumentConfig& c) { return c.withFingersForOpen(c.getFingersForOpen()); },
    [](const DocumentConfig& c) { return c.withName(c.getName()); },
    [](const DocumentConfig& c) { return c.withLeftXaxisSpeed(c.getLeftXaxisSpeed()); },
    [](const DocumentConfig& c) { return c.withLeftXaxisRest(c.getLeftXaxisRest()); },
    [](const DocumentConfig& c) { return c.withLeftYaxisSpeed(c.getLeftYaxisSpeed()); },
    [](const DocumentConfig& c) { return c.withLeftYaxisRest(c.getLeftYaxisRest()); },
    [](const DocumentConfig& c) { return c.withLeftZaxisSpeed(c.getLeftZaxisSpeed()); },
    [](const DocumentConfig& c) { return c.withLeftZaxisRest(c.getLeftZaxisRest()); },
    [](const DocumentConfig& c) { return c.withRightXaxisSpeed(c.getRightXaxisSpeed()); },
    [](const DocumentConfig& c) { return c.withRightXaxisRest(c.getRightXaxisRest()); },
    [](const DocumentConfig& c) { return c.withRightYaxisSpeed(c.getRightYaxisSpeed()); },
    [](const DocumentConfig& c) { return c.withRightYaxisRest(c.getRightYaxisRest()); },
    [](const DocumentConfig& c) { return c.withRightZaxisSpeed(c.getRightZaxisSpeed()); },
    [](const DocumentConfig& c) { return c.withRightZaxisRest(c.getRightZaxisRest()); },
    [](const DocumentConfig& c)
    { return c.withLeftXaxisMoveLikeGamepad(c.getLeftXaxisMoveLikeGamepad()); },
    [](const DocumentConfig& c)
    { return c.withRightXaxisMoveLikeGamepad(c.getRightXaxisMoveLikeGamepad()); },
    [](const DocumentConfig& c)
    { return c.withLeftYaxisMoveLikeGamepad(c.getLeftYaxisMoveLikeGamepad()); },
    [](const DocumentConfig& c)
    { return c.withRightYaxisMoveLikeGamepad(c.getRightYaxisMoveLikeGamepad()); },
    [](const DocumentConfig& c)
    { return c.withLeftZaxisMoveLikeGamepad(c.getLeftZaxisMoveLikeGamepad()); },
    [](const DocumentConfig& c)
    { return c.withRightZaxisMoveLikeGamepad(c.getRightZaxisMoveLikeGamepad()); },
    [](const DocumentConfig& c)
    { return c.withLeftTriggerInclinePitchSpeed(c.getLeftTriggerInclinePitchSpeed()); },
    [](const DocumentConfig& c)
    { return c.withLeftTriggerInclinePitchRest(c.getLeftTriggerInclinePitchRest()); },
    [](const DocumentConfig& c)
    { return c.withLeftTriggerInclineRollSpeed(c.getLeftTriggerInclineRollSpeed()); },
    [](const DocumentConfig& c)
    { return c.withLeftTriggerInclineRollRest(c.getLeftTriggerInclineRollRest()); },
    [](const DocumentConfig& c)
    { return c.withLeftSteeringInclinePitchSpeed(c.getLeftSteeringInclinePitchSpeed()); },
    [](const DocumentConfig& c)
    { return c.withLeftSteeringInclinePitchRest(c.getLeftSteeringInclinePitchRest()); },
    [](const DocumentConfig& c)
    { return c.withLeftSteeringInclineRollSpeed(c.getLeftSteeringInclineRollSpeed()); },
    [](const DocumentConfig& c)
    { return c.withLeftSteeringInclineRollRest(c.getLeftSteeringInclineRollRest()); },
    [](const DocumentConfig& c)
    { return c.withRightTriggerInclinePitchSpeed(c.getRightTriggerInclinePitchSpeed()); },
    [](const DocumentConfig& c)
    { return c.withRightTriggerInclinePitchRest(c.getRightTriggerInclinePitchRest()); },
    [](const DocumentConfig& c)
    { return c.withRightTriggerInclineRollSpeed(c.getRightTriggerInclineRollSpeed()); },
    [](const DocumentConfig& c)
    { return c.withRightTriggerInclineRollRest(c.getRightTriggerInclineRollRest()); },
    [](const DocumentConfig& c)
    { return c.withRightSteeringInclinePitchSpeed(c.getRightSteeringInclinePitchSpeed()); },
    [](const DocumentConfig& c)
    { return c.withRightSteeringInclinePitchRest(c.getRightSteeringInclinePitchRest()); },
    [](const DocumentConfig& c)
    { return c.withRightSteeringInclineRollSpeed(c.getRightSteeringInclineRollSpeed()); },
    [](const DocumentConfig& c)
    { return c.withRightSteeringInclineRollRest(c.getRightSteeringInclineRollRest()); },
};

// Each number is 1000 plus the field's zero-based index; fingersForOpen, at index 5, gets 1005. A
// value that lands in the wrong position therefore shows where it went. The per-hand flags are
// false on the left and true on the right, so swapping the hands is visible. The values in
// changeOneField, 200 plus the index, stay clear of both these and the defaults.
DocumentConfig distinctConfig(const juce::Image& picture)
{
    // The arguments follow declaration order: picture, the four trigger-mode and front-most-finger
    // flags, fingersForOpen, name, twelve axis speeds and rests, six move-like-gamepad flags, then
    // sixteen incline speeds and rests.
    return DocumentConfig(picture, false, true, false, true, 1005, "Arcade", 1007, 1008, 1009, 1010,
                          1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, false, true, false, true,
                          false, true, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034,
                          1035, 1036, 1037, 1038, 1039, 1040);
}

// The text fieldsOf must produce for distinctConfig(picture). The picture appears as its
// pixel-data address, and false and true appear as "0" and "1".
std::vector<std::string> distinctFields(const juce::Image& picture)
{
    return {
        std::to_string(reinterpret_cast<std::uintptr_t>(picture.getPixelData())),
        "0",
        "1",
        "0",
        "1",
        "1005",
        "Arcade",
        "1007",
        "1008",
        "1009",
        "1010",
        "1011",
        "1012",
        "1013",
        "1014",
        "1015",
        "1016",
        "1017",
        "1018",
        "0",
        "1",
        "0",
        "1",
        "0",
        "1",
        "1025",
        "1026",
        "1027",
        "1028",
        "1029",
        "1030",
        "1031",
        "1032",
        "1033",
        "1034",
        "1035",
        "1036",
        "1037",
        "1038",
        "1039",
        "1040",
    };
}
} // namespace

// Pins every default, so changing one in DocumentConfig means changing the matching entry here.
TEST(DocumentConfig, DefaultsMatchTheDocumentedValues)
{
    const DocumentConfig c;
    // Defaults by position: trigger mode on for both hands, front-most finger off, 3 fingers for
    // open, axis speed 50 and rest 15, move-like-gamepad off for X and Y and on for Z, and incline
    // speed 50 and rest 60. The name is translate("untitled"), so the expected text follows
    // whatever translation mappings are current.
    const std::vector<std::string> expected = {
        "null", "1",  "1",  "0",  "0",  "3",  juce::translate("untitled").toStdString(),
        "50",   "15", "50", "15", "50", "15", "50",
        "15",   "50", "15", "50", "15", "0",  "0",
        "0",    "0",  "1",  "1",  "50", "60", "50",
        "60",   "50", "60", "50", "60", "50", "60",
        "50",   "60", "50", "60", "50", "60",
    };
    EXPECT_EQ(fieldsOf(c), expected);
    // Two separately built defaults must compare equal, which also requires a null picture to
    // equal a null picture.
    EXPECT_EQ(c, DocumentConfig());
}

// Because every numeric argument carries its own index, a constructor parameter wired to the wrong
// field makes fieldsOf differ from distinctFields at a position that shows the mix-up.
TEST(DocumentConfig, FullConstructorTakesFieldsInDeclarationOrder)
{
    const juce::Image picture(juce::Image::ARGB, 2, 2, true);
    EXPECT_EQ(fieldsOf(distinctConfig(picture)), distinctFields(picture));
}

TEST(DocumentConfig, EachOneFieldCopyReplacesExactlyItsField)
{
    // Guards that changeOneField covers all 41 fields, because fieldNames and keepOneField are
    // indexed by the same i.
    ASSERT_EQ(changeOneField.size(), 41u);
    const juce::Image picture(juce::Image::ARGB, 2, 2, true);
    // Both sources are used so each change is shown to work from default and from non-default
    // values. Boolean changes negate the current value, and numeric ones use 200-range values, so
    // every change differs from either source.
    for (const auto& source : {DocumentConfig(), distinctConfig(picture)})
    {
        const auto before = fieldsOf(source);
        for (size_t i = 0; i < changeOneField.size(); ++i)
        {
            // Names the field whose with-method is under test in any failure below.
            SCOPED_TRACE(fieldNames[i]);
            const auto copy = changeOneField[i](source);
            const auto after = fieldsOf(copy);
            for (size_t f = 0; f < before.size(); ++f)
                EXPECT_EQ(before[f] != after[f], f == i) << "field " << fieldNames[f];
            // Both operators are checked, since operator!= and operator== can be defined
            // separately and disagree.
            EXPECT_NE(copy, source);
            EXPECT_FALSE(copy == source);
            // Setting a field to the value it already has must give an equal config. For the
            // picture, that means passing the same image back keeps the same pixel data.
            EXPECT_EQ(keepOneField[i](source), source);
        }
    }
}

// Equality looks at which pixel data the picture holds, not at what it shows: two blank 4 by 4
// images are unequal.
TEST(DocumentConfig, PictureComparesByIdentityOfItsPixels)
{
    const juce::Image a(juce::Image::RGB, 4, 4, true);
    const juce::Image b(juce::Image::RGB, 4, 4, true); // same pixels, other data
    const auto withA = DocumentConfig().withBackgroundImage(a);
    EXPECT_EQ(withA, DocumentConfig().withBackgroundImage(a));
    EXPECT_NE(withA, DocumentConfig().withBackgroundImage(b));

    // Copying a config shares the image's pixel data, so a copy still equals the original under
    // the identity comparison.
    const DocumentConfig copy = withA; // copies share the pixel data
    EXPECT_EQ(copy.getBackgroundImage().getPixelData(), a.getPixelData());
}

// In mirrored, each left field takes the value of its right partner and the reverse, while fields
// without a hand prefix are kept.
TEST(DocumentConfig, MirroredCopyExchangesEveryPerHandField)
{
    const juce::Image picture(juce::Image::ARGB, 2, 2, true);
    const auto source = distinctConfig(picture);
    const auto mirrored = source.mirrored();
    const auto before = fieldsOf(source);
    const auto after = fieldsOf(mirrored);

    for (size_t f = 0; f < before.size(); ++f)
    {
        const std::string name = fieldNames[f];
        SCOPED_TRACE(name);
        // A field belongs to a hand only by its name prefix. This relies on no hand-free field
        // name beginning with "left" or "right".
        if (name.rfind("left", 0) == 0 || name.rfind("right", 0) == 0)
        {
            const bool left = name.rfind("left", 0) == 0;
            // For example, "leftXaxisSpeed" drops its 4-letter prefix to become "rightXaxisSpeed",
            // and "rightZaxisRest" drops its 5-letter prefix to become "leftZaxisRest".
            const std::string other = left ? "right" + name.substr(4) : "left" + name.substr(5);
            const auto partner = std::find_if(std::begin(fieldNames), std::end(fieldNames),
                                              [&](const char* n) { return other == n; });
            ASSERT_NE(partner, std::end(fieldNames));
            // For example, mirrored leftXaxisSpeed must read 1013, the source's rightXaxisSpeed,
            // and mirrored leftDefaultToTriggerMode must read "1".
            EXPECT_EQ(after[f], before[size_t(partner - std::begin(fieldNames))]);
        }
        else
        {
            EXPECT_EQ(after[f], before[f]); // picture, fingersForOpen, name
        }
    }
    // Mirroring twice restores the source. Mirroring the default changes nothing, because every
    // default is the same for both hands.
    EXPECT_EQ(mirrored.mirrored(), source);
    EXPECT_EQ(DocumentConfig().mirrored(), DocumentConfig());
}

// The with-methods and copying store values such as 7 fingers, speed 250 and rest -3 unchanged,
// with no clamping. Out-of-range values must also still count in equality.
TEST(DocumentConfig, ValuesOutsideTheEditorRangesAreKept)
{
    const auto c =
        DocumentConfig().withFingersForOpen(7).withLeftXaxisSpeed(250).withRightZaxisRest(-3);
    const DocumentConfig copy = c;
    EXPECT_EQ(copy.getFingersForOpen(), 7);
    EXPECT_EQ(copy.getLeftXaxisSpeed(), 250);
    EXPECT_EQ(copy.getRightZaxisRest(), -3);
    EXPECT_EQ(copy, c);
    EXPECT_NE(copy, DocumentConfig());
}

} // namespace korvana
