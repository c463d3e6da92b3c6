// The notification pictures: which code shows which picture, and the pictures
// themselves, drawn at 180 x 180 (and at double scale) into contact sheets that
// the run saves for a person to look at.

#include "feedback/NotificationIcon.h"
#include "feedback/NotificationIconArt.h"
#include "feedback/NotificationIconCache.h"

#include "TestScreenshots.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace korvana::test
{
namespace
{

using I = NotificationIcon;

struct IconCase
{
    GestureCode code;
    NotificationIcon icon;
};

TEST(NotificationIcon, CodesChooseTheirPictureFromTheirFields)
{
    // Each code combines the fields that the enumeration test below sweeps: hand 0 to 3, direction
    // 0x10 to 0x70, category 0x100 to 0xC00, finger count 0x1000 to 0xF000 and mode 0x10000 to
    // 0x40000. For example, 0x2731 is two fingers, category 0x700, direction 0x30 and hand 1.
    const IconCase cases[] = {
        // Mode changes: the same picture for both hands; a hand gone per hand.
        {0x30201, I::steeringMode},
        {0x30202, I::steeringMode},
        {0x10201, I::triggerMode},
        {0x10202, I::triggerMode},
        {0x00201, I::leftHandGone},
        {0x00202, I::rightHandGone},
        {0x00200, I::none},
        {0x20201, I::none}, // stabilisation phases have no picture
        {0x40202, I::none},
        // Swipes and circles: the same for both hands.
        {0x1711, I::swipe1Up},
        {0x1722, I::swipe1Down},
        {0x2731, I::swipe2Left},
        {0x3742, I::swipe3Right},
        {0x0711, I::none}, // no finger count
        {0xF711, I::none},
        {0x1751, I::none}, // no such direction
        {0x1831, I::circle1Left},
        {0x2842, I::circle2Right},
        {0x3841, I::circle3Right},
        {0x1811, I::none},
        {0x0831, I::none},
        {0x0901, I::fingerTap},
        {0x0902, I::fingerTap},
        // Hand poses: per hand, whatever the mode bits.
        {0x10411, I::leftOpened},
        {0x30421, I::leftClosed},
        {0x10412, I::rightOpened},
        {0x30422, I::rightClosed},
        {0x10401, I::none}, // openness reset
        {0x00410, I::none}, // no hand
        {0x30511, I::leftInclineFlat},
        {0x10521, I::leftInclineOutward},
        {0x10531, I::leftInclineUpward},
        {0x30541, I::leftInclineInward},
        {0x10551, I::leftInclineDownward},
        {0x30512, I::rightInclineFlat},
        {0x30552, I::rightInclineDownward},
        {0x10501, I::none}, // inclination unknown
        {0x10561, I::none},
        {0x10A01, I::leftMultiTaps},
        {0x30A02, I::rightMultiTaps},
        {0x0B01, I::leftThumbLift},
        {0x0B02, I::rightThumbLift},
        {0x0B03, I::none},
        // Categories without pictures.
        {0x0311, I::none},
        {0x01601, I::none},
        {0x0101, I::none},
        {0x0C00, I::none},
        {0, I::none},
    };

    // A failure prints the code in hexadecimal, so its fields can be read digit by digit.
    for (const auto& c : cases)
        EXPECT_EQ(notificationIconFor(c.code), c.icon) << "code 0x" << std::hex << c.code;
}

TEST(NotificationIcon, EveryPictureIsReachedByTheCodesOfBothHands)
{
    // Every combination of fields the codes can carry.
    std::set<int> reached;
    // Sweeps 4 x 8 x 12 x 16 x 5 = 30720 codes. The set keeps each picture once, however many
    // codes reach it.
    for (int hand = 0; hand <= 3; ++hand)
        for (int direction = 0; direction <= 0x70; direction += 0x10)
            for (int category = 0x100; category <= 0xC00; category += 0x100)
                for (int fingers = 0; fingers <= 0xF000; fingers += 0x1000)
                    for (int mode = 0; mode <= 0x40000; mode += 0x10000)
                    {
                        const auto icon =
                            notificationIconFor(hand | direction | category | fingers | mode);
                        if (icon != I::none)
                            reached.insert(static_cast<int>(icon));
                    }

    // none is left out of `reached`, so all 41 pictures, numbered 0 to 40 as the loops below
    // assume, must be reachable.
    EXPECT_EQ(numNotificationIcons, 41);
    EXPECT_EQ(static_cast<int>(reached.size()), numNotificationIcons);
}

//==============================================================================
juce::Image render(NotificationIcon icon, float scale)
{
    // Each picture's own size, scaled. Scale 2 doubles both sides before they are rounded to whole
    // pixels.
    const auto size = notificationIconSize(icon).toFloat() * scale;
    juce::Image image(juce::Image::ARGB, juce::roundToInt(size.x), juce::roundToInt(size.y), true);
    juce::Graphics g(image);
    NotificationIconArt::draw(g, icon, image.getBounds().toFloat());
    return image;
}

/** Opaque-ish pixels, and whether any lies on the picture's edge (clipped art). */
struct Coverage
{
    int covered = 0;
    bool touchesEdge = false;
};

// A pixel counts as drawn when its alpha is above 24. A drawn pixel in the outermost row or column
// sets touchesEdge, which suggests the art ran past the image and was clipped.
Coverage coverageOf(const juce::Image& image)
{
    Coverage c;
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (data.getPixelColour(x, y).getAlpha() > 24)
            {
                ++c.covered;
                if (x == 0 || y == 0 || x == image.getWidth() - 1 || y == image.getHeight() - 1)
                    c.touchesEdge = true;
            }
    return c;
}

// Compares alpha only, with a per-pixel tolerance of 40. When `mirrored` is set, column x of a is
// matched with column width - 1 - x of b. Images of different bounds never match; for 180 x 180,
// fewer than 32400 / 400 = 81 differing pixels count as the same.
bool sameImage(const juce::Image& a, const juce::Image& b, bool mirrored)
{
    if (a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db(b, juce::Image::BitmapData::readOnly);
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pa = da.getPixelColour(x, y);
            const auto pb = db.getPixelColour(mirrored ? a.getWidth() - 1 - x : x, y);
            if (std::abs(pa.getAlpha() - pb.getAlpha()) > 40)
                ++differing;
        }
    // Antialiasing of a mirrored shape may differ along edges.
    return differing < a.getWidth() * a.getHeight() / 400;
}

// For a 180 x 180 picture, covered must lie between 2700 and 16200 pixels. The second loop makes
// 41 x 40 / 2 = 820 pairwise comparisons, so no two pictures may match.
TEST(NotificationIconArt, EveryPictureIsDrawnWholeAndDiffersFromTheOthers)
{
    std::vector<juce::Image> images;
    for (int i = 0; i < numNotificationIcons; ++i)
    {
        const auto icon = static_cast<NotificationIcon>(i);
        SCOPED_TRACE(notificationIconName(icon));
        images.push_back(render(icon, 1.0f));
        const auto coverage = coverageOf(images.back());
        const int area = images.back().getWidth() * images.back().getHeight();
        EXPECT_GT(coverage.covered, area / 12) << "too little drawn";
        EXPECT_LT(coverage.covered, area / 2) << "too much drawn";
        EXPECT_FALSE(coverage.touchesEdge) << "drawn up to the edge: clipped";
    }

    for (int i = 0; i < numNotificationIcons; ++i)
        for (int j = i + 1; j < numNotificationIcons; ++j)
            EXPECT_FALSE(sameImage(images[(size_t)i], images[(size_t)j], false))
                << notificationIconName(static_cast<NotificationIcon>(i)) << " and "
                << notificationIconName(static_cast<NotificationIcon>(j));
}

// Each left-hand picture must match its right-hand twin flipped horizontally, within the edge
// tolerance of sameImage.
TEST(NotificationIconArt, LeftHandPicturesMirrorTheRightHands)
{
    const std::pair<I, I> pairs[] = {
        {I::leftHandGone, I::rightHandGone},
        {I::leftOpened, I::rightOpened},
        {I::leftClosed, I::rightClosed},
        {I::leftInclineFlat, I::rightInclineFlat},
        {I::leftInclineOutward, I::rightInclineOutward},
        {I::leftInclineUpward, I::rightInclineUpward},
        {I::leftInclineInward, I::rightInclineInward},
        {I::leftInclineDownward, I::rightInclineDownward},
        {I::leftMultiTaps, I::rightMultiTaps},
        {I::leftThumbLift, I::rightThumbLift},
    };
    for (const auto& [left, right] : pairs)
    {
        SCOPED_TRACE(notificationIconName(left));
        EXPECT_TRUE(sameImage(render(left, 1.0f), render(right, 1.0f), true));
    }
}

TEST(NotificationIconCache, DrawsEachSizeOnce)
{
    NotificationIconCache cache;
    const auto first = cache.getImage(I::swipe2Up, 90, 90);
    const auto again = cache.getImage(I::swipe2Up, 90, 90);
    // Equal pixel-data pointers show that the second request returned the image already cached,
    // not a redraw.
    EXPECT_EQ(first.getPixelData(), again.getPixelData());
    EXPECT_EQ(cache.getNumImages(), 1);

    // A new size for the same picture is a separate cache entry.
    const auto doubled = cache.getImage(I::swipe2Up, 180, 180);
    EXPECT_EQ(doubled.getWidth(), 180);
    EXPECT_EQ(cache.getNumImages(), 2);

    // Requests for none, or for a zero width, return an invalid image and add no entry, so the
    // count stays at 2.
    EXPECT_FALSE(cache.getImage(I::none, 90, 90).isValid());
    EXPECT_FALSE(cache.getImage(I::fingerTap, 0, 90).isValid());
    EXPECT_EQ(cache.getNumImages(), 2);
}

//==============================================================================
/** All 41 pictures on the HUD's dark background, named, at `scale` x 180. */
juce::Image contactSheet(float scale)
{
    // With 41 pictures, rows = (41 + 5) / 6 = 7. At scale 1 each cell is 300 x 216, so the sheet
    // is 1800 x 1512.
    const int columns = 6;
    const int cellWidth = juce::roundToInt(300.0f * scale);
    const int cellHeight = juce::roundToInt(216.0f * scale);
    const int rows = (numNotificationIcons + columns - 1) / columns;
    juce::Image sheet(juce::Image::RGB, columns * cellWidth, rows * cellHeight, true);
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(0xff3a3d42));
    g.setFont(juce::Font(13.0f * scale));

    for (int i = 0; i < numNotificationIcons; ++i)
    {
        const auto icon = static_cast<NotificationIcon>(i);
        const juce::Rectangle<int> cell((i % columns) * cellWidth, (i / columns) * cellHeight,
                                        cellWidth, cellHeight);
        const auto image = render(icon, scale);
        // Each cell gets a rounded box at the 0.84 black alpha that the notification frame uses,
        // inset 4 pixels so neighbouring boxes stay apart.
        const auto box = cell.reduced(juce::roundToInt(4.0f * scale));
        g.setColour(juce::Colours::black.withAlpha(0.84f));
        g.fillRoundedRectangle(box.toFloat(), 10.0f * scale);
        // Graphics draws images at the current colour's opacity, so an opaque colour is set before
        // drawImageAt.
        g.setColour(juce::Colours::black); // the picture at full opacity
        // The picture is centred horizontally in the cell, 8 pixels below the cell's top.
        g.drawImageAt(image, cell.getCentreX() - image.getWidth() / 2,
                      cell.getY() + juce::roundToInt(8.0f * scale));
        g.setColour(juce::Colours::white);
        // The name goes in the strip starting 190 pixels down the cell, under the picture.
        g.drawText(notificationIconName(icon),
                   cell.withTrimmedTop(juce::roundToInt(190.0f * scale)),
                   juce::Justification::centredTop);
    }
    return sheet;
}

TEST(NotificationIconArt, ContactSheetsAreSaved)
{
    // Both sheets are saved for a person to inspect, at 180 and 360 pixels per picture; each check
    // passes only if saving reports success.
    EXPECT_TRUE(saveScreenshot(contactSheet(1.0f), "notification-icons-180.png"));
    EXPECT_TRUE(saveScreenshot(contactSheet(2.0f), "notification-icons-360.png"));
}

} // namespace
} // namespace korvana::test
