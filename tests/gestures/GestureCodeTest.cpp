/*
 * Checks the gesture code helpers. Field readers mask a packed code into hand, direction,
 * category, finger and mode parts. The file also covers the finger-count encoder, the
 * hold-category test and the display name built from the fields. The name table pins the English
 * text for each code. The last test installs global JUCE localisation mappings to show that each
 * name piece is translated on its own, then clears them again.
 */
#include "gestures/GestureCode.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{

TEST(GestureCode, FieldReadersSplitTheFiveFields)
{
    // Each reader masks without shifting, so 0x3A7F2 yields hand 0x2, direction 0xF0 and mode
    // 0x30000 rather than 3.
    const GestureCode code = 0x3A7F2;
    EXPECT_EQ(gestureHand(code), 0x2);
    EXPECT_EQ(gestureDirection(code), 0xF0);
    EXPECT_EQ(gestureCategory(code), 0x700);
    EXPECT_EQ(gestureFingers(code), 0xA000);
    EXPECT_EQ(gestureMode(code), 0x30000);
}

TEST(GestureCode, FingerCountBits)
{
    // All negative counts give 0xF000, and counts above three saturate at 0x3000, so 3, 4 and 7
    // share one code.
    const std::pair<int, int> cases[] = {{-5, 0xF000}, {-1, 0xF000}, {0, 0x0000}, {1, 0x1000},
                                         {2, 0x2000},  {3, 0x3000},  {4, 0x3000}, {7, 0x3000}};
    for (const auto& [count, bits] : cases)
        EXPECT_EQ(fingerCountBits(count), bits) << "count " << count;
}

TEST(GestureCode, HoldCategoriesAreExactlyMoveOpennessInclineFingersAndThumb)
{
    // Covers all sixteen category values from 0x000 to 0xF00 in steps of 0x100.
    for (int category = 0; category <= 0xF00; category += 0x100)
    {
        const bool expected = category == 0x300 || category == 0x400 || category == 0x500 ||
                              category == 0x600 || category == 0xB00;
        EXPECT_EQ(isHoldCategory(category), expected) << std::hex << category;
    }
    // The argument is compared as given, so values still carrying mode or hand bits, like 0x10400
    // or 0x401, are not hold categories.
    EXPECT_FALSE(isHoldCategory(0x10400)) << "whole codes are not categories";
    EXPECT_FALSE(isHoldCategory(0x401));
}

// A code and the exact English text expected for it while no translation mappings are installed.
struct NameCase
{
    GestureCode code;
    const char* name;
};

// Every bindable code of the left hand, the right hand's mirror images, and the
// codes that events carry without a default binding.
const NameCase nameCases[] = {
    {0x10411, "Left Hand Opened"},
    {0x10421, "Left Hand Closed"},
    {0x10531, "Left Hand Trigger Mode Incline Upward"},
    {0x10551, "Left Hand Trigger Mode Incline Downward"},
    {0x10541, "Left Hand Trigger Mode Incline Inward"},
    {0x10521, "Left Hand Trigger Mode Incline Outward"},
    {0x10A01, "Left Hand Trigger Mode Rapid MultiTaps"},
    {0x00311, "Left Hand Move Upward"},
    {0x00321, "Left Hand Move Downward"},
    {0x00331, "Left Hand Move Leftward"},
    {0x00341, "Left Hand Move Rightward"},
    {0x00351, "Left Hand Move Forward"},
    {0x00361, "Left Hand Move Backward"},
    {0x30411, "Left Hand Opened"},
    {0x30421, "Left Hand Closed"},
    {0x30511, "Left Hand Steering Mode Incline Flat"},
    {0x30531, "Left Hand Steering Mode Incline Upward"},
    {0x30551, "Left Hand Steering Mode Incline Downward"},
    {0x30541, "Left Hand Steering Mode Incline Inward"},
    {0x30521, "Left Hand Steering Mode Incline Outward"},
    {0x00901, "Left Hand Finger Tap"},
    {0x00B01, "Left Hand Thumb Lift"},
    {0x30A01, "Left Hand Steering Mode Rapid MultiTaps"},
    {0x01711, "Left Hand 1 Finger Swipe Up"},
    {0x01721, "Left Hand 1 Finger Swipe Down"},
    {0x01731, "Left Hand 1 Finger Swipe Left"},
    {0x01741, "Left Hand 1 Finger Swipe Right"},
    {0x02711, "Left Hand 2 Fingers Swipe Up"},
    {0x02721, "Left Hand 2 Fingers Swipe Down"},
    {0x02731, "Left Hand 2 Fingers Swipe Left"},
    {0x02741, "Left Hand 2 Fingers Swipe Right"},
    {0x03711, "Left Hand More Fingers Swipe Up"},
    {0x03721, "Left Hand More Fingers Swipe Down"},
    {0x03731, "Left Hand More Fingers Swipe Left"},
    {0x03741, "Left Hand More Fingers Swipe Right"},
    {0x01831, "Left Hand 1 Finger Circle Left"},
    {0x01841, "Left Hand 1 Finger Circle Right"},
    {0x02831, "Left Hand 2 Fingers Circle Left"},
    {0x02841, "Left Hand 2 Fingers Circle Right"},
    {0x03831, "Left Hand More Fingers Circle Left"},
    {0x03841, "Left Hand More Fingers Circle Right"},

    {0x10412, "Right Hand Opened"},
    {0x30552, "Right Hand Steering Mode Incline Downward"},
    {0x00362, "Right Hand Move Backward"},
    {0x03842, "Right Hand More Fingers Circle Right"},
    {0x30A02, "Right Hand Steering Mode Rapid MultiTaps"},

    {0x00101, "Left Hand Presence"},
    {0x00201, "Left Hand Gone"},
    {0x10201, "Left Hand Trigger Mode"},
    {0x20201, "Left Hand Steering Stabilization"},
    {0x30201, "Left Hand Steering Mode"},
    {0x40201, "Left Hand Trigger Stabilization"},
    {0x00601, "Left Hand No Fingers Seen"},
    {0x01601, "Left Hand 1 Finger Seen"},
    {0x02601, "Left Hand 2 Fingers Seen"},
    {0x03601, "Left Hand More Fingers Seen"},
    {0x0F601, "Left Hand "},
    {0x10511, "Left Hand Trigger Mode Incline Flat"},
    {0x10401, "Left Hand "},
    {0x30401, "Left Hand "},
    {0x00711, "Left Hand  Up"},
    {0x00741, "Left Hand  Right"},
    {0x00831, "Left Hand  Left"},
    {0x00841, "Left Hand  Right"},
    {0x00C00, " Ping"},

    // Values without an entry end the name where they stand.
    {0x00511, "Left Hand  Incline Flat"},
    {0x10501, "Left Hand Trigger Mode Incline Unknown"},
    {0x00301, "Left Hand Move Unknown"},
    {0x00371, "Left Hand "},
    {0x00403, " "},
    {0x10413, " Opened"},
    {0x00001, "Left Hand "},
    {0x00D01, "Left Hand "},
    {0x50201, "Left Hand "},
    {0x00A02, "Right Hand  Rapid MultiTaps"},
    {0x00851, "Left Hand  "},
};

TEST(GestureCode, DisplayNames)
{
    // Unknown field values give empty pieces: 0x00C00 names no hand and yields " Ping", and
    // 0x00A02 leaves an empty mode piece between two spaces.
    for (const auto& c : nameCases)
        EXPECT_EQ(gestureDisplayName(c.code), juce::String(c.name))
            << "code 0x" << std::hex << c.code;
}

TEST(GestureCode, DisplayNameTranslatesEachPieceNotTheJoinedName)
{
    // The false argument keeps key lookup case sensitive. The whole-name key maps to WRONG, so
    // translating the joined string instead of its pieces would fail the checks below.
    auto* strings = new juce::LocalisedStrings("language: Test\n"
                                               "\"Left Hand\" = \"LH\"\n"
                                               "\"Opened\" = \"open!\"\n"
                                               "\"Steering Mode\" = \"steer\"\n"
                                               "\"Incline Upward\" = \"tilt up\"\n"
                                               "\"Left Hand Opened\" = \"WRONG\"\n",
                                               false);
    // JUCE takes ownership of the installed mappings, so the object created with new above is not
    // deleted by the test.
    juce::LocalisedStrings::setCurrentMappings(strings);

    EXPECT_EQ(gestureDisplayName(0x10411), "LH open!");
    // "Incline Upward" is looked up as one piece, so the inclination direction text carries the
    // word Incline with it.
    EXPECT_EQ(gestureDisplayName(0x30531), "LH steer tilt up");
    EXPECT_EQ(gestureDisplayName(0x00C00), " Ping") << "untranslated pieces stay as they are";

    // Clearing the mappings keeps later tests on English names, and the following check confirms
    // the reset took effect.
    juce::LocalisedStrings::setCurrentMappings(nullptr);
    EXPECT_EQ(gestureDisplayName(0x10411), "Left Hand Opened");
}

} // namespace
} // namespace korvana
