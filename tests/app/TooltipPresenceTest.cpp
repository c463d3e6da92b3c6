#include "app/TooltipPresence.h"

#include "GuiTestHelpers.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
struct Window : juce::Component
{
    Window()
    {
        setSize(200, 100);
        setOpaque(true);
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::grey); }
    void show()
    {
        if (!isOnDesktop())
            addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        setVisible(true);
    }
};
} // namespace

TEST(TooltipPresenceTest, ExistsOnlyWhileAWatchedWindowIsShown)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";

    TooltipPresence presence(700);
    EXPECT_EQ(presence.get(), nullptr);

    Window main, dialog, unwatched;
    presence.watch(main);
    presence.watch(dialog);
    presence.watch(main); // once is enough

    // A window of someone else's brings none.
    unwatched.show();
    test::pump(50);
    EXPECT_EQ(presence.get(), nullptr);

    main.show();
    ASSERT_NE(presence.get(), nullptr);

    // Any watched window keeps it; it goes after the last one hides, once the event
    // that hid it is over.
    dialog.show();
    auto* first = presence.get();
    main.setVisible(false);
    test::pump(50);
    EXPECT_EQ(presence.get(), first);
    dialog.setVisible(false);
    EXPECT_EQ(presence.get(), first);
    EXPECT_TRUE(test::pumpUntil([&] { return presence.get() == nullptr; }));

    // Hidden and shown again before the loop ran: it stays.
    main.setVisible(true);
    ASSERT_NE(presence.get(), nullptr);
    main.setVisible(false);
    main.setVisible(true);
    test::pump(50);
    EXPECT_NE(presence.get(), nullptr);

    // A window taken off the desktop, or deleted, counts as hidden.
    main.removeFromDesktop();
    main.setVisible(false);
    EXPECT_TRUE(test::pumpUntil([&] { return presence.get() == nullptr; }));
    {
        Window shortLived;
        presence.watch(shortLived);
        shortLived.show();
        EXPECT_NE(presence.get(), nullptr);
    }
    EXPECT_TRUE(test::pumpUntil([&] { return presence.get() == nullptr; }));
}

TEST(TooltipPresenceTest, GoesBeforeTheWindowsItWatches)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";

    Window main;
    {
        TooltipPresence presence(300);
        presence.watch(main);
        main.show();
        ASSERT_NE(presence.get(), nullptr);
        main.setVisible(false); // a pending removal is dropped with it
    }
    // No listener is left behind on the window.
    main.setVisible(true);
    main.setVisible(false);
    test::pump(50);
}

} // namespace korvana
