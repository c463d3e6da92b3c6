// Whether one of the program's windows is on screen, as the pointer watchers that
// sleep while none is are told.

#include "app/WindowPresence.h"

#include <gtest/gtest.h>

namespace korvana
{

TEST(WindowPresenceTest, ReportsTheFirstWindowShowingAndTheLastGoing)
{
    std::vector<bool> told;
    WindowPresence presence([&](bool showing) { told.push_back(showing); });
    juce::Component main, dialog;

    presence.watch(main);
    EXPECT_EQ(told, std::vector<bool>{false}) << "the state at the start";

    main.setVisible(true);
    dialog.setVisible(true); // not watched yet
    presence.watch(dialog);
    dialog.setVisible(false);
    dialog.setVisible(true);
    EXPECT_EQ(told, (std::vector<bool>{false, true})) << "a second window changes nothing";

    main.setVisible(false);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    dialog.setVisible(false);
    EXPECT_EQ(told, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(presence.isAnyShowing());
}

TEST(WindowPresenceTest, AWindowDeletedWhileShowingCountsAsGone)
{
    std::vector<bool> told;
    WindowPresence presence([&](bool showing) { told.push_back(showing); });
    {
        juce::Component window;
        window.setVisible(true);
        presence.watch(window);
    }
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_FALSE(presence.isAnyShowing());
}

} // namespace korvana
