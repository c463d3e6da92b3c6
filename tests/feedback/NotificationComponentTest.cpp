// One notification window's content: its size, what it shows in each style, and
// which parts follow the transparency preference.

#include "feedback/NotificationComponent.h"

#include "TestScreenshots.h"

#include <gtest/gtest.h>

namespace korvana::test
{
namespace
{

juce::Image paint(NotificationComponent& window)
{
    juce::Image image(juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    juce::Graphics g(image);
    window.paintEntireComponent(g, false);
    return image;
}

/** The most opaque pixel of an area, and whether any pixel there is white text. */
struct AreaLook
{
    int maxAlpha = 0;
    bool hasOpaqueWhite = false;
};

AreaLook look(const juce::Image& image, juce::Rectangle<int> area)
{
    AreaLook result;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt(x, y);
            result.maxAlpha = std::max(result.maxAlpha, (int)c.getAlpha());
            if (c.getAlpha() == 255 && c.getBrightness() > 0.95f)
                result.hasOpaqueWhite = true;
        }
    return result;
}

TEST(NotificationComponent, SizesAndInputFollowTheStyle)
{
    NotificationComponent normal(0x1711, false, 1.0f);
    EXPECT_EQ(normal.getBounds(), juce::Rectangle<int>(0, 0, 320, 160));
    NotificationComponent compact(0x1711, true, 1.0f);
    EXPECT_EQ(compact.getBounds(), juce::Rectangle<int>(0, 0, 180, 120));

    for (auto* w : {&normal, &compact})
    {
        EXPECT_FALSE(w->isOpaque());
        EXPECT_FALSE(w->getWantsKeyboardFocus());
        EXPECT_FALSE(w->getMouseClickGrabsKeyboardFocus());
        bool children = true, self = true;
        w->getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(self);
        EXPECT_EQ(w->getNumChildComponents(), 0);
    }

    // The picture goes in the top band, centred, 90 pixels high.
    EXPECT_EQ(normal.getIconBounds(), juce::Rectangle<int>(115, 15, 90, 90));
    EXPECT_EQ(compact.getIconBounds(), juce::Rectangle<int>(45, 15, 90, 90));
    NotificationComponent taps(0x10A01, false, 1.0f);
    EXPECT_EQ(taps.getIconBounds(), juce::Rectangle<int>(87, 15, 146, 90)); // 291 x 180 halved
    NotificationComponent noPicture(0x311, false, 1.0f);
    EXPECT_TRUE(noPicture.getIconBounds().isEmpty());
}

TEST(NotificationComponent, TransparencyAppliesToTheFrameOnlyNotTextOrPicture)
{
    NotificationComponent window(0x1712, false, 0.5f);
    const auto image = paint(window);

    // Background and border at 0.5 x 0.84 = 0.42.
    const auto background = image.getPixelAt(30, 30);
    EXPECT_NEAR(background.getFloatAlpha(), 0.42f, 0.01f);
    EXPECT_LT(background.getBrightness(), 0.05f);
    const auto border = image.getPixelAt(160, 3); // the outer half of the 2.7-pixel line
    EXPECT_NEAR(border.getFloatAlpha(), 0.42f, 0.03f);
    EXPECT_GT(border.getBrightness(), 0.9f);
    // Outside the rounded frame nothing is drawn.
    EXPECT_EQ(image.getPixelAt(1, 1).getAlpha(), 0);

    // The name and the picture are opaque.
    EXPECT_TRUE(look(image, {28, 104, 264, 46}).hasOpaqueWhite);
    EXPECT_EQ(look(image, window.getIconBounds()).maxAlpha, 255);
}

TEST(NotificationComponent, CompactShowsThePictureOnlyAndAnEmptyFrameWithoutOne)
{
    // The left and the right hand's swipe share their picture; only their names
    // differ, and a compact window shows none.
    NotificationComponent left(0x1711, true, 1.0f), right(0x1712, true, 1.0f);
    const auto leftImage = paint(left);
    EXPECT_EQ(look(leftImage, left.getIconBounds()).maxAlpha, 255);
    EXPECT_TRUE(test::sameImage(leftImage, paint(right)));
    NotificationComponent leftNormal(0x1711, false, 1.0f), rightNormal(0x1712, false, 1.0f);
    EXPECT_FALSE(test::sameImage(paint(leftNormal), paint(rightNormal)));

    // A move has no picture: only the rounded frame, the same everywhere inside.
    NotificationComponent empty(0x311, true, 1.0f);
    const auto frame = paint(empty);
    const auto inside = frame.getPixelAt(90, 60);
    EXPECT_NEAR(inside.getFloatAlpha(), 0.84f, 0.01f);
    for (const auto& p : {juce::Point<int>(30, 30), juce::Point<int>(150, 90)})
        EXPECT_EQ(frame.getPixelAt(p.x, p.y).getARGB(), inside.getARGB());
}

TEST(NotificationComponent, AnOpacityOutOfRangeDrawsAnOpaqueFrame)
{
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), 7.0f})
    {
        NotificationComponent window(0x1711, true, bad);
        EXPECT_FLOAT_EQ(window.getOpacity(), 1.0f);
        EXPECT_NEAR(paint(window).getPixelAt(30, 30).getFloatAlpha(), 0.84f, 0.01f);
    }
    NotificationComponent clear(0x1711, true, -2.0f);
    EXPECT_FLOAT_EQ(clear.getOpacity(), 0.0f);
    EXPECT_EQ(paint(clear).getPixelAt(30, 30).getAlpha(), 0);
}

} // namespace
} // namespace korvana::test
