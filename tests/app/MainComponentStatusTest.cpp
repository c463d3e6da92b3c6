#include "app/MainComponent.h"

#include "document/KorvanaDocument.h"

#include "GuiTestHelpers.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

namespace korvana
{

TEST(MainComponentStatusTest, TheStatusIsAskedForOnlyWhileTheWindowShows)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";

    KorvanaDocument document{"untitled"};
    int asked = 0;
    TrackingStatusText status;
    status.source = "WebSocket bridge";
    MainComponent::Options options;
    options.trackingStatus = [&]
    {
        ++asked;
        return status;
    };
    juce::Component window;
    window.setSize(320, 200);
    auto content = std::make_unique<MainComponent>(document, std::move(options));
    window.addAndMakeVisible(*content);

    const auto askedDuring = [&](int milliseconds)
    {
        const int before = asked;
        test::pump(milliseconds);
        return asked - before;
    };
    const int twoIntervals = 2 * MainComponent::statusIntervalMs + 100;

    // Never on the screen yet: nothing is asked, and nothing wakes to ask.
    EXPECT_FALSE(content->isFollowingStatus());
    EXPECT_EQ(askedDuring(twoIntervals), 0);

    // Shown: asked at once, then at every interval.
    window.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    window.setVisible(true);
    EXPECT_GE(asked, 1);
    EXPECT_TRUE(content->isFollowingStatus());
    EXPECT_GE(askedDuring(twoIntervals), 2);

    // Hidden (the window, or the content alone): nothing more.
    const struct
    {
        const char* what;
        juce::Component* hidden;
    } cases[] = {{"window", &window}, {"content", content.get()}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.hidden->setVisible(false);
        EXPECT_FALSE(content->isFollowingStatus());
        EXPECT_EQ(askedDuring(twoIntervals), 0);
        const int before = asked;
        c.hidden->setVisible(true);
        EXPECT_EQ(asked, before + 1); // catches up at once
        EXPECT_GE(askedDuring(twoIntervals), 2);
    }

    // Off the desktop; then the window goes before its content.
    window.setVisible(false);
    window.removeFromDesktop();
    EXPECT_FALSE(content->isFollowingStatus());
    EXPECT_EQ(askedDuring(twoIntervals), 0);
    window.removeChildComponent(content.get());
    content.reset();
}

TEST(MainComponentStatusTest, AContentThatOutlivesItsWindowForgetsIt)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";

    KorvanaDocument document{"untitled"};
    MainComponent::Options options;
    options.trackingStatus = [] { return TrackingStatusText{}; };
    MainComponent content(document, std::move(options));
    {
        juce::Component window;
        window.addAndMakeVisible(content);
        window.addToDesktop(0);
        window.setVisible(true);
        test::pump(50);
    }
    // The window is gone; the content is top-level again and shows nowhere.
    content.setVisible(false);
    content.setVisible(true);
    test::pump(50);
    EXPECT_FALSE(content.isShowing());
    EXPECT_FALSE(content.isFollowingStatus());
}

} // namespace korvana
