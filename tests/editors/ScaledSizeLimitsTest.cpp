#include "actions/platform/QueuedWindowEvents.h"
#include "editors/KorvanaDialog.h"

#include "GuiTestHelpers.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace korvana
{
namespace
{

/** The desktop-wide scale for one test, put back afterwards. */
struct ScopedGlobalScale
{
    explicit ScopedGlobalScale(float scale)
        : previous(juce::Desktop::getInstance().getGlobalScaleFactor())
    {
        juce::Desktop::getInstance().setGlobalScaleFactor(scale);
    }
    ~ScopedGlobalScale() { juce::Desktop::getInstance().setGlobalScaleFactor(previous); }
    const float previous;
};

TEST(ScaledSizeLimitsTest, ReportsTheDesktopsPixelsAndHoldsTheComponentToItsOwnUnits)
{
    for (const float scale : {1.0f, 1.5f, 2.0f})
    {
        SCOPED_TRACE(scale);
        ScopedGlobalScale scoped(scale);
        ScaledSizeLimits limits;
        limits.setLimits(960, 400, 960, 16384);
        EXPECT_EQ(limits.getMinimumWidth(), juce::roundToInt(960 * scale));
        EXPECT_EQ(limits.getMaximumWidth(), juce::roundToInt(960 * scale));
        EXPECT_EQ(limits.getMinimumHeight(), juce::roundToInt(400 * scale));

        juce::Rectangle<int> wider(100, 100, 1500, 300);
        limits.checkBounds(wider, {100, 100, 960, 720}, {0, 0, 4000, 4000}, false, false, true,
                           true);
        EXPECT_EQ(wider.getWidth(), 960);
        EXPECT_EQ(wider.getHeight(), 400);
    }
}

TEST(ScaledSizeLimitsTest, AWindowOfFixedWidthTellsTheWindowManagerItsWidthAtEveryScale)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";
    for (const float scale : {1.0f, 2.0f})
    {
        SCOPED_TRACE(scale);
        ScopedGlobalScale scoped(scale);
        auto* content = new juce::Component("page");
        KorvanaDialog dialog(content, nullptr, 480, 360, juce::DocumentWindow::closeButton);
        dialog.allowHeightChange(200);
        dialog.setVisible(true);
        // Moving it sends the limits again, as every configure from a window manager does.
        dialog.setTopLeftPosition(40, 40);
        const auto window = (::Window)(juce::pointer_sized_uint)dialog.getWindowHandle();
        ASSERT_NE(window, 0u);

        // What a window manager reads, through a connection of its own, once the
        // window is on the screen.
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        XSizeHints hints{};
        const bool limited = test::pumpUntil(
            [&]
            {
                QueuedWindowEvents::handleSoon(); // as the program's windows do
                long supplied = 0;
                return XGetWMNormalHints(display, window, &hints, &supplied) != 0 &&
                       (hints.flags & PMinSize) != 0 && (hints.flags & PMaxSize) != 0;
            });
        XCloseDisplay(display);
        ASSERT_TRUE(limited);
        // Without a window manager there is no frame for JUCE to take off.
        EXPECT_EQ(hints.min_width, juce::roundToInt(480 * scale));
        EXPECT_EQ(hints.max_width, juce::roundToInt(480 * scale));
        EXPECT_EQ(hints.min_height, juce::roundToInt(200 * scale));
        EXPECT_GE(hints.max_height, juce::roundToInt(4000 * scale));

        // The window itself keeps its width when asked to grow.
        dialog.setBoundsConstrained(dialog.getBounds().withWidth(900).withHeight(500));
        EXPECT_EQ(dialog.getWidth(), 480);
        EXPECT_EQ(dialog.getHeight(), 500);
        dialog.setVisible(false);
    }
}

} // namespace
} // namespace korvana
