/*
 * Tests PopupDialogWindow, a desktop window that wraps one hosted component under a drawn title
 * strip with a round close button, and the close images of PopupDialogContentComponent. The
 * placement rule is tested as a pure function over fixed screen areas. The other window tests need
 * an X display and build a fresh popup around a 200 by 100 component each time. They cover layout
 * and ownership, the modal showPopup loop, key reading tied to visibility, placement on the real
 * screen, and closing and dragging with simulated mouse and keys.
 */
#include "editors/PopupDialogWindow.h"
#include "editors/PopupDialogContentComponent.h"

#include "GuiTestHelpers.h"
#include "KorvanaProcess.h"
#include "SelectionTestDoubles.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{

TEST(PopupDialogWindowPlacementTest, OpensAtThePointerAndMovesOnlyAsFarAsTheAreaNeeds)
{
    // Every case uses this size. Each expected point starts 12 left and 44 up from the mouse and
    // is then pushed back into the area where needed.
    const juce::Rectangle<int> window(0, 0, 482, 440);
    struct Case
    {
        juce::Rectangle<int> area;
        juce::Point<int> mouse;
        juce::Point<int> expected;
    };
    // In the right edge case, 1275 - 12 = 1263 would put the right side at 1745, past 1280, so x
    // becomes 1280 - 482 = 798 while y stays at 300 - 44 = 256. Below the panel, 40 - 44 = -4 lies
    // above the area's top, so y is pushed down to 28. A window larger than the area in both
    // directions lands on the area's top-left corner.
    const Case cases[] = {
        {{0, 0, 1280, 1024}, {400, 300}, {388, 256}},      // plain: 12 left, 44 up
        {{0, 0, 1280, 1024}, {1275, 300}, {798, 256}},     // right edge
        {{0, 0, 1280, 1024}, {400, 1020}, {388, 584}},     // bottom edge
        {{0, 0, 1280, 1024}, {1279, 1023}, {798, 584}},    // bottom right corner
        {{0, 0, 1280, 1024}, {5, 10}, {0, 0}},             // top left corner
        {{0, 28, 1280, 996}, {600, 40}, {588, 28}},        // below a panel at the top
        {{1280, 0, 1920, 1080}, {1300, 500}, {1288, 456}}, // second display
        {{0, 0, 400, 300}, {200, 200}, {0, 0}},            // larger than the area
    };
    for (const auto& c : cases)
        EXPECT_EQ(PopupDialogWindow::placeNextToPointer(c.mouse, window, c.area), c.expected)
            << c.mouse.toString() << " in " << c.area.toString();
}

// Skipped without an X display. Otherwise each test gets a new popup wrapped around a new 200 by
// 100 component.
class PopupDialogWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::hasTestDisplay())
            GTEST_SKIP() << "needs an X display";
        // Created with new because the popup takes ownership of it. The SafePointer lets a test
        // see when the popup deletes it.
        hosted = new juce::Component("hosted");
        hosted->setSize(200, 100);
        popup = std::make_unique<PopupDialogWindow>(hosted.getComponent(), "first title");
    }

    juce::Component::SafePointer<juce::Component> hosted;
    std::unique_ptr<PopupDialogWindow> popup;
};

TEST_F(PopupDialogWindowTest, HostsTheComponentBelowATitleAndOwnsIt)
{
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(popup->isOnDesktop());
    EXPECT_FALSE(popup->isUsingNativeTitleBar());
    EXPECT_EQ(popup->getTitleBarHeight(), 0);
    EXPECT_TRUE(popup->getBorderThickness().isEmpty());
    EXPECT_TRUE(popup->getContentComponentBorder().isEmpty());
    EXPECT_EQ(popup->getName(), "first title");

    auto& content = popup->getPopupContent();
    // The hosted size plus 6 on each side, 30 above and 14 below: 6 + 200 + 6 = 212 and 30 + 100 +
    // 14 = 144.
    EXPECT_EQ(popup->getWidth(), 212);
    EXPECT_EQ(popup->getHeight(), 144);
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(0, 0, 212, 144));
    EXPECT_EQ(hosted->getBounds(), juce::Rectangle<int>(6, 30, 200, 100));
    EXPECT_EQ(popup->getHostedComponent(), hosted.getComponent());

    auto& title = content.getTitleLabel();
    EXPECT_EQ(title.getName(), "title label");
    EXPECT_EQ(title.getText(), "first title");
    // The 32-pixel strip overlaps the hosted component's top 2 pixels at y 30 to 32, and the strip
    // is kept on top of it.
    EXPECT_EQ(title.getBounds(), juce::Rectangle<int>(0, 0, 212, 32));
    EXPECT_EQ(title.findColour(juce::Label::textColourId), juce::Colour(0x99ffffff));
    EXPECT_TRUE(title.isAlwaysOnTop());

    auto& close = content.getCloseButton();
    EXPECT_EQ(close.getName(), "closePopup");
    EXPECT_EQ(close.getBounds(), juce::Rectangle<int>(8, 8, 17, 17));
    EXPECT_EQ(close.getTooltip(), "Close popup");

    // Destroying the popup must delete the hosted component as well, which empties the
    // SafePointer.
    popup.reset();
    EXPECT_EQ(hosted.getComponent(), nullptr);
}

TEST_F(PopupDialogWindowTest, ShowPopupRunsModallyUntilHidden)
{
    // Hidden first, so the checks show that showing the popup makes it visible and that closing
    // hides it again.
    hosted->setVisible(false);
    bool sawItOpen = false;
    // showPopup blocks in a modal loop. These checks are posted before it and run inside that
    // loop, and closing from there lets showPopup return.
    juce::MessageManager::callAsync(
        [&]
        {
            sawItOpen = popup->isVisible() && popup->isCurrentlyModal(false) &&
                        hosted->isVisible() &&
                        popup->getPopupContent().getTitleLabel().getText() == "second title";
            popup->closeButtonPressed();
        });
    // The title passed here replaces the one given at construction. Closing with the close button
    // gives 0.
    EXPECT_EQ(popup->showPopup("second title"), 0);
    EXPECT_TRUE(sawItOpen);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->isCurrentlyModal(false));
    EXPECT_FALSE(hosted->isVisible());
}

TEST_F(PopupDialogWindowTest, ReadsKeyEventsOnlyWhileShown)
{
    // The fake counts active readers, so the test can tell whether showing twice adds a second
    // one.
    test::FakeKeyReader reader;
    // A separate popup with its own empty hosted component and the fake reader.
    PopupDialogWindow readingPopup(new juce::Component(), "title", reader);
    EXPECT_FALSE(reader.isReading());
    readingPopup.openPopup("title");
    EXPECT_EQ(reader.readers, 1);
    readingPopup.setVisible(true); // again: still one
    EXPECT_EQ(reader.readers, 1);
    readingPopup.setVisible(false);
    EXPECT_EQ(reader.readers, 0);
}

TEST_F(PopupDialogWindowTest, OpensAtThePointerInsideTheScreen)
{
    // Placement is checked against the primary display's user area.
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    struct Case
    {
        juce::Point<int> mouse;
    };
    // Points near each edge and corner force the popup to be pushed back inside the screen.
    const juce::Point<int> mice[] = {{400, 300},
                                     {screen.getRight() - 2, 300},
                                     {300, screen.getBottom() - 2},
                                     {screen.getRight() - 1, screen.getBottom() - 1},
                                     {2, 2}};
    for (const auto mouse : mice)
    {
        test::moveMouseTo(mouse);
        popup->openPopup("placed");
        // Lets the native window be mapped and placed before its bounds are read.
        test::pump(50);
        const auto bounds = popup->getScreenBounds();
        EXPECT_TRUE(screen.contains(bounds)) << mouse.toString() << " " << bounds.toString();
        // The real position must match the pure rule for the same mouse, size and area.
        EXPECT_EQ(bounds.getPosition(),
                  PopupDialogWindow::placeNextToPointer(mouse, bounds, screen));
        // What another X client sees.
        EXPECT_EQ(test::windowBounds(test::nativeWindowOf(*popup)), bounds) << mouse.toString();
        // Hidden again so each mouse position opens the popup afresh.
        popup->setVisible(false);
    }
}

TEST_F(PopupDialogWindowTest, CloseButtonEscapeAndTitleDragWorkWithTheMouseAndKeyboard)
{
    test::moveMouseTo({500, 400});
    popup->openPopup("drag me");
    // The pointer acts only on a showing window. The extra pump lets its position settle before it
    // is read.
    ASSERT_TRUE(test::pumpUntil([&] { return popup->isShowing(); }));
    test::pump(100);
    auto origin = popup->getScreenPosition();

    // Drag the title by (+40, +25).
    const auto grab = origin + juce::Point<int>(120, 16);
    // 120 right and 16 down lies inside the 32-pixel title strip, clear of the close button that
    // spans 8 to 25.
    test::moveMouseTo(grab);
    test::xdotool({"mousedown", "1"});
    test::pump(50);
    // Two steps give the window movement events between the press and the release.
    test::moveMouseTo(grab + juce::Point<int>(20, 10));
    test::pump(50);
    test::moveMouseTo(grab + juce::Point<int>(40, 25));
    test::pump(50);
    test::xdotool({"mouseup", "1"});
    test::pump(100);
    EXPECT_EQ(popup->getScreenPosition(), origin + juce::Point<int>(40, 25));

    // The round button at the top left closes it.
    origin = popup->getScreenPosition();
    // 16,16 lies inside the 17 by 17 button at 8,8.
    test::clickAt(origin + juce::Point<int>(16, 16));
    EXPECT_TRUE(test::pumpUntil([&] { return !popup->isVisible(); }));
    // Closing with the button leaves no modal state behind.
    EXPECT_FALSE(popup->isCurrentlyModal(false));

    // So does Escape.
    popup->openPopup("escape");
    ASSERT_TRUE(test::pumpUntil([&] { return popup->isShowing(); }));
    test::pump(100);
    // Sent to the popup's own native window, so the key reaches it.
    test::pressKeys(test::nativeWindowOf(*popup), "Escape");
    EXPECT_TRUE(test::pumpUntil([&] { return !popup->isVisible(); }));
}

TEST(PopupDialogContentTest, CloseImagesAreARingAroundADiscWithACrossCutOut)
{
    // Checks both the normal image and the one drawn with over set.
    for (const bool over : {false, true})
    {
        const auto image = PopupDialogContentComponent::createCloseImage(over);
        // Cleared to transparent, so the alpha test on the ring measures the image alone.
        juce::Image picture(juce::Image::ARGB, 120, 120, true);
        {
            juce::Graphics g(picture);
            image->drawWithin(g, {0.0f, 0.0f, 120.0f, 120.0f}, juce::RectanglePlacement::centred,
                              1.0f);
        }
        // The image is centred in a 120 by 120 square, so 60,60 is its centre and 40,40 lies on a
        // diagonal.
        const auto ring = picture.getPixelAt(60, 2);   // outside the disc
        const auto disc = picture.getPixelAt(60, 30);  // on the disc, off the cross
        const auto cross = picture.getPixelAt(60, 60); // the centre is cut out
        const auto arm = picture.getPixelAt(40, 40);   // an arm of the turned cross
        EXPECT_GT(ring.getAlpha(), 0x80);
        EXPECT_GT(ring.getBrightness(), 0.9f);
        // The over image's disc may be lighter, up to 0.7 brightness, than the normal one's limit
        // of 0.3.
        EXPECT_LT(disc.getBrightness(), over ? 0.7f : 0.3f);
        EXPECT_GT(cross.getBrightness(), 0.9f) << "the ring shows through the cross";
        EXPECT_GT(arm.getBrightness(), 0.9f);
    }
}

} // namespace
} // namespace korvana
