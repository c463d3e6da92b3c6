/*
 * Checks where a hint bubble is placed, and how it appears, fades and leaves the desktop on the
 * message thread.
 */
#include "app/HintBubble.h"

#include "TestDisplay.h"

#include <gtest/gtest.h>

namespace korvana
{

TEST(HintBubbleTest, PlacedUnderTheIconOrAtTheTopRightOfTheWorkArea)
{
    const juce::Rectangle<int> workArea(0, 28, 1920, 1052);
    struct Case
    {
        std::optional<juce::Rectangle<int>> icon;
        juce::Point<int> expected;
    };
    // Under an icon, x is the icon's integer centre minus half the 200-pixel bubble width, and y
    // is the icon's bottom. For example, 1800 + 12 - 100 = 1712 at y 26, and 101 + 12 - 100 = 13
    // at y 1080. With no icon, the bubble goes 8 pixels in from the work area's top right: 1920 -
    // 200 - 8 = 1712 and 28 + 8 = 36.
    const Case cases[] = {
        {juce::Rectangle<int>(1800, 2, 24, 24), {1712, 26}},
        {juce::Rectangle<int>(101, 1050, 25, 30), {13, 1080}},
        {std::nullopt, {1712, 36}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HintBubble::placeFor(c.icon, workArea), c.expected);
}

TEST(HintBubbleTest, ShowsForItsTimeThenFadesAndGoes)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";

    ControllerDisconnectedComponent bubble;
    EXPECT_EQ(bubble.getDisplayTime(), 5000);
    EXPECT_EQ(bubble.getWidth(), 200);
    EXPECT_GE(bubble.getHeight(), 60);
    EXPECT_EQ(bubble.getText(), "Please connect your Leap Motion Controller to use Korvana");
    EXPECT_EQ(ClickForOptionsComponent().getDisplayTime(), 10000);

    int lifted = 0;
    // The first callback supplies the icon rectangle. The second receives the bubble's window when
    // it is shown, and lifted counts the non-null calls.
    bubble.setPlacement([] { return juce::Rectangle<int>(600, 0, 20, 20); },
                        [&](void* window) { lifted += window != nullptr ? 1 : 0; });

    bubble.requestVisible(true); // any thread: acts on the message thread
    EXPECT_FALSE(bubble.isVisible());
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_TRUE(bubble.isVisible());
    EXPECT_TRUE(bubble.isOnDesktop());
    EXPECT_EQ(lifted, 1);
    // The icon's centre is 610, minus 100 gives 510, and its bottom is at 20.
    EXPECT_EQ(bubble.getPosition(), juce::Point<int>(510, 20));
    EXPECT_FALSE(bubble.getWantsKeyboardFocus());

    // After five seconds it fades over one and is gone about 1.2 s after the fade began.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(4400);
    EXPECT_TRUE(bubble.isVisible());
    EXPECT_FLOAT_EQ(bubble.getAlpha(), 1.0f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1400);
    EXPECT_LT(bubble.getAlpha(), 1.0f);
    EXPECT_TRUE(bubble.isVisible());
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1400);
    EXPECT_FALSE(bubble.isVisible());
    EXPECT_FALSE(bubble.isOnDesktop());
}

TEST(HintBubbleTest, HidingStopsIt)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";

    ClickForOptionsComponent bubble;
    bubble.requestVisible(true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    ASSERT_TRUE(bubble.isVisible());
    // Hiding is also deferred to the message thread, so the loop must run before the bubble
    // disappears.
    bubble.requestVisible(false);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_FALSE(bubble.isVisible());
    EXPECT_FALSE(bubble.isOnDesktop());
}

} // namespace korvana
