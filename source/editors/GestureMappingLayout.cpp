/*
 * Holds the mapping editor's positions as tables for the left hand, each built once on first call
 * and returned by reference for the rest of the program. The right hand's positions and codes are
 * not stored here; forHand derives them by shifting x by the column's offset and adding one to the
 * code. The tables are separate but their y values line up: a header usually shares its y with the
 * first row or toggle row under it, so moving one means moving the others. Only the mode labels
 * are given for each hand directly.
 */
#include "editors/GestureMappingLayout.h"

namespace korvana
{

using Column = GestureMappingLayout::Column;
using DC = DocumentConfig;

// A header's y is the y of the row it heads: "2 Fingers" at 241 is the first two-finger swipe at
// 99 + 142, and "Move" at 99 is the first toggle row.
const std::vector<GestureMappingLayout::Header>& GestureMappingLayout::headers()
{
    static const std::vector<Header> table = {
        {NEEDS_TRANS("1 Finger"), Column::finger, 99},
        {NEEDS_TRANS("2 Fingers"), Column::finger, 241},
        {NEEDS_TRANS("+ Fingers"), Column::finger, 383},
        {NEEDS_TRANS("Incline"), Column::finger, 525},
        {NEEDS_TRANS("closed"), Column::finger, 543},
        {NEEDS_TRANS("Rapid"), Column::finger, 677},
        {NEEDS_TRANS("Move"), Column::hand, 99},
        {NEEDS_TRANS("Finger"), Column::hand, 398},
        {NEEDS_TRANS("Thumb"), Column::hand, 425},
        {NEEDS_TRANS("Hand"), Column::hand, 452},
        {NEEDS_TRANS("Incline"), Column::hand, 502},
        {NEEDS_TRANS("Rapid"), Column::hand, 677},
    };
    return table;
}

const std::vector<GestureMappingLayout::ActionRow>& GestureMappingLayout::actionRows()
{
    // Built by a lambda that runs once, so the 18 generated rows come first and the 21 listed ones
    // follow, 39 in all.
    static const std::vector<ActionRow> table = []
    {
        std::vector<ActionRow> rows;
        // Swipes and circles with one, two and more fingers.
        const char* const names[] = {NEEDS_TRANS("Swipe Up"),    NEEDS_TRANS("Swipe Down"),
                                     NEEDS_TRANS("Swipe Left"),  NEEDS_TRANS("Swipe Right"),
                                     NEEDS_TRANS("Circle Left"), NEEDS_TRANS("Circle Right")};
        const GestureCode kinds[] = {0x711, 0x721, 0x731, 0x741, 0x831, 0x841};
        // Three groups of 23-pixel rows, 142 pixels apart, with each code raised by 0x1000 per
        // group. Group 1, i = 2 ("Swipe Left") lands at y 99 + 142 + 46 = 287 with code 0x731 +
        // 0x2000 = 0x2731. A group's last row is 115 below its first, so the third group ends at
        // 498, above "Incline" at 525; every generated row auto-releases.
        for (int group = 0; group < 3; ++group)
            for (int i = 0; i < 6; ++i)
                rows.push_back({names[i], Column::finger, 99 + 142 * group + 23 * i,
                                kinds[i] + 0x1000 * (group + 1), true});

        // These rows are not evenly spaced, so each y is given outright; only the tap and the two
        // multi-tap rows go out by themselves.
        const ActionRow rest[] = {
            // Finger column: trigger-mode inclination and multi-taps.
            {NEEDS_TRANS("Upward"), Column::finger, 525, 0x10531, false},
            {NEEDS_TRANS("Downward"), Column::finger, 548, 0x10551, false},
            {NEEDS_TRANS("Inward"), Column::finger, 601, 0x10541, false},
            {NEEDS_TRANS("Outward"), Column::finger, 624, 0x10521, false},
            {NEEDS_TRANS("Multi Taps"), Column::finger, 677, 0x10A01, true},
            // Hand column: movement, tap, thumb, openness, steering inclination.
            {NEEDS_TRANS("Upward"), Column::hand, 123, 0x311, false},
            {NEEDS_TRANS("Downward"), Column::hand, 146, 0x321, false},
            {NEEDS_TRANS("Leftward"), Column::hand, 222, 0x331, false},
            {NEEDS_TRANS("Rightward"), Column::hand, 245, 0x341, false},
            {NEEDS_TRANS("Forward"), Column::hand, 321, 0x351, false},
            {NEEDS_TRANS("Backward"), Column::hand, 344, 0x361, false},
            {NEEDS_TRANS("Tap"), Column::hand, 398, 0x901, true},
            {NEEDS_TRANS("Lift"), Column::hand, 425, 0xB01, false},
            {NEEDS_TRANS("Opened"), Column::hand, 452, 0x30411, false},
            {NEEDS_TRANS("Closed"), Column::hand, 475, 0x30421, false},
            {NEEDS_TRANS("Flat"), Column::hand, 502, 0x30511, false},
            {NEEDS_TRANS("Upward"), Column::hand, 525, 0x30531, false},
            {NEEDS_TRANS("Downward"), Column::hand, 548, 0x30551, false},
            {NEEDS_TRANS("Inward"), Column::hand, 601, 0x30541, false},
            {NEEDS_TRANS("Outward"), Column::hand, 624, 0x30521, false},
            {NEEDS_TRANS("Multi Taps"), Column::hand, 677, 0x30A01, true},
        };
        rows.insert(rows.end(), std::begin(rest), std::end(rest));
        return rows;
    }();
    return table;
}

const std::vector<GestureMappingLayout::SliderRow>& GestureMappingLayout::sliderRows()
{
    // Seven rows: the Y, X and Z movement axes in the hand column, then pitch and roll incline for
    // trigger mode in the finger column and for steering mode in the hand column. Each field pairs
    // a getter with its matching with-setter, indexed 0 left, 1 right. For the first row the speed
    // slider sits at 392 + 85 = 477 and the rest slider at 392 + 154 = 546. The axis rows default
    // to 50 and 15, the incline rows to 50 and 60.
    static const std::vector<SliderRow> table = {
        {Column::hand,
         392,
         170,
         {{&DC::getLeftYaxisSpeed, &DC::withLeftYaxisSpeed},
          {&DC::getRightYaxisSpeed, &DC::withRightYaxisSpeed}},
         {{&DC::getLeftYaxisRest, &DC::withLeftYaxisRest},
          {&DC::getRightYaxisRest, &DC::withRightYaxisRest}},
         50,
         15},
        {Column::hand,
         392,
         269,
         {{&DC::getLeftXaxisSpeed, &DC::withLeftXaxisSpeed},
          {&DC::getRightXaxisSpeed, &DC::withRightXaxisSpeed}},
         {{&DC::getLeftXaxisRest, &DC::withLeftXaxisRest},
          {&DC::getRightXaxisRest, &DC::withRightXaxisRest}},
         50,
         15},
        {Column::hand,
         392,
         368,
         {{&DC::getLeftZaxisSpeed, &DC::withLeftZaxisSpeed},
          {&DC::getRightZaxisSpeed, &DC::withRightZaxisSpeed}},
         {{&DC::getLeftZaxisRest, &DC::withLeftZaxisRest},
          {&DC::getRightZaxisRest, &DC::withRightZaxisRest}},
         50,
         15},
        {Column::finger,
         92,
         572,
         {{&DC::getLeftTriggerInclinePitchSpeed, &DC::withLeftTriggerInclinePitchSpeed},
          {&DC::getRightTriggerInclinePitchSpeed, &DC::withRightTriggerInclinePitchSpeed}},
         {{&DC::getLeftTriggerInclinePitchRest, &DC::withLeftTriggerInclinePitchRest},
          {&DC::getRightTriggerInclinePitchRest, &DC::withRightTriggerInclinePitchRest}},
         50,
         60},
        {Column::finger,
         92,
         648,
         {{&DC::getLeftTriggerInclineRollSpeed, &DC::withLeftTriggerInclineRollSpeed},
          {&DC::getRightTriggerInclineRollSpeed, &DC::withRightTriggerInclineRollSpeed}},
         {{&DC::getLeftTriggerInclineRollRest, &DC::withLeftTriggerInclineRollRest},
          {&DC::getRightTriggerInclineRollRest, &DC::withRightTriggerInclineRollRest}},
         50,
         60},
        {Column::hand,
         392,
         572,
         {{&DC::getLeftSteeringInclinePitchSpeed, &DC::withLeftSteeringInclinePitchSpeed},
          {&DC::getRightSteeringInclinePitchSpeed, &DC::withRightSteeringInclinePitchSpeed}},
         {{&DC::getLeftSteeringInclinePitchRest, &DC::withLeftSteeringInclinePitchRest},
          {&DC::getRightSteeringInclinePitchRest, &DC::withRightSteeringInclinePitchRest}},
         50,
         60},
        {Column::hand,
         392,
         648,
         {{&DC::getLeftSteeringInclineRollSpeed, &DC::withLeftSteeringInclineRollSpeed},
          {&DC::getRightSteeringInclineRollSpeed, &DC::withRightSteeringInclineRollSpeed}},
         {{&DC::getLeftSteeringInclineRollRest, &DC::withLeftSteeringInclineRollRest},
          {&DC::getRightSteeringInclineRollRest, &DC::withRightSteeringInclineRollRest}},
         50,
         60},
    };
    return table;
}

const std::vector<GestureMappingLayout::ToggleRow>& GestureMappingLayout::toggleRows()
{
    // One row per movement axis, 99 pixels apart, in the same Y, X, Z order as the first three
    // slider rows, each 71 pixels above its slider row (99 against 170). The radio-group ids 1 to
    // 6 differ for every hand and axis, so no two pairs share a group.
    static const std::vector<ToggleRow> table = {
        {99,
         {1, 2},
         {{&DC::getLeftYaxisMoveLikeGamepad, &DC::withLeftYaxisMoveLikeGamepad},
          {&DC::getRightYaxisMoveLikeGamepad, &DC::withRightYaxisMoveLikeGamepad}}},
        {198,
         {3, 4},
         {{&DC::getLeftXaxisMoveLikeGamepad, &DC::withLeftXaxisMoveLikeGamepad},
          {&DC::getRightXaxisMoveLikeGamepad, &DC::withRightXaxisMoveLikeGamepad}}},
        {297,
         {5, 6},
         {{&DC::getLeftZaxisMoveLikeGamepad, &DC::withLeftZaxisMoveLikeGamepad},
          {&DC::getRightZaxisMoveLikeGamepad, &DC::withRightZaxisMoveLikeGamepad}}},
    };
    return table;
}

const std::vector<GestureMappingLayout::FingerHeaderBar>& GestureMappingLayout::fingerHeaderBars()
{
    // Each bar reaches two pixels further out than its header (x 26 and width 66, against header x
    // 28 and width 64). The no-finger bar is 40 high, so it covers both "Incline" at 525 and
    // "closed" at 543.
    static const std::vector<FingerHeaderBar> table = {
        {0x601, {26, 525, 66, 40}},  // no fingers: behind "Incline" and "closed"
        {0x1601, {26, 99, 66, 22}},  // behind "1 Finger"
        {0x2601, {26, 241, 66, 22}}, // behind "2 Fingers"
        {0x3601, {26, 383, 66, 22}}, // behind "+ Fingers"
    };
    return table;
}

juce::Rectangle<int> GestureMappingLayout::modeLabelBounds(int hand, bool trigger) noexcept
{
    // Any hand other than 2 gets the left bounds. On the right the two labels swap sides, trigger
    // at 964 and steering at 664, so the trigger label stays on the panel's outer edge.
    if (hand == 2)
        return trigger ? juce::Rectangle<int>(964, 68, 288, 24)
                       : juce::Rectangle<int>(664, 68, 288, 24);
    return trigger ? juce::Rectangle<int>(28, 68, 288, 24) : juce::Rectangle<int>(328, 68, 288, 24);
}

} // namespace korvana
