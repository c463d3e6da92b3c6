// Where the notification windows go, for every position preference, both sizes
// and all four slots.

#include "feedback/NotificationPlacement.h"

#include <gtest/gtest.h>

namespace korvana::test
{
namespace
{

struct PlacementCase
{
    int position;
    int w, h;
    // x left, x right, y ordinary, y mode
    int leftX, rightX, ordinaryY, modeY;
};

TEST(NotificationPlacement, EveryPositionFollowsItsRule)
{
    // A user area that starts away from the origin: X 100, Y 50, W 1280, H 1000,
    // so the centre line C is 740.
    const juce::Rectangle<int> area(100, 50, 1280, 1000);
    const PlacementCase cases[] = {
        // "Centered": a 2 x 2 block around the centre, 10 pixels apart.
        {0, 320, 160, 415, 745, 385, 555},
        {0, 180, 120, 555, 745, 425, 555},
        // "Corners"
        {1, 320, 160, 110, 1050, 60, 880},
        {1, 180, 120, 110, 1190, 60, 920},
        // "Top middle": the mode row 10 pixels below the ordinary row.
        {2, 320, 160, 415, 745, 60, 230},
        {2, 180, 120, 555, 745, 60, 190},
        // "Bottom middle": the ordinary row 10 pixels above the mode row; its top
        // edge 340 pixels above the bottom of the user area at the normal size.
        {3, 320, 160, 415, 745, 710, 880},
        {3, 180, 120, 555, 745, 790, 920},
        // "Horizontal edges"
        {4, 320, 160, 415, 745, 60, 880},
        {4, 180, 120, 555, 745, 60, 920},
        // "Vertical edges"
        {5, 320, 160, 110, 1050, 385, 555},
        {5, 180, 120, 110, 1190, 425, 555},
        // Anything else: the origin.
        {6, 320, 160, 0, 0, 0, 0},
        {-1, 180, 120, 0, 0, 0, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE("position " + std::to_string(c.position) + ", width " + std::to_string(c.w));
        const juce::Point<int> size(c.w, c.h);
        EXPECT_EQ(notificationWindowPosition(c.position, area, size, true, false),
                  juce::Point<int>(c.leftX, c.ordinaryY));
        EXPECT_EQ(notificationWindowPosition(c.position, area, size, true, true),
                  juce::Point<int>(c.leftX, c.modeY));
        EXPECT_EQ(notificationWindowPosition(c.position, area, size, false, false),
                  juce::Point<int>(c.rightX, c.ordinaryY));
        EXPECT_EQ(notificationWindowPosition(c.position, area, size, false, true),
                  juce::Point<int>(c.rightX, c.modeY));
    }

    // Bottom middle at the normal size: 340 pixels above the bottom.
    EXPECT_EQ(area.getBottom() - notificationWindowPosition(3, area, {320, 160}, true, false).y,
              340);
}

TEST(NotificationPlacement, AnOddWidthRoundsTheCentreDown)
{
    const juce::Rectangle<int> area(0, 0, 1281, 801);
    EXPECT_EQ(notificationWindowPosition(0, area, {320, 160}, true, false),
              juce::Point<int>(640 - 5 - 320, 400 - 5 - 160));
    EXPECT_EQ(notificationWindowPosition(0, area, {320, 160}, false, true),
              juce::Point<int>(645, 405));
}

} // namespace
} // namespace korvana::test
