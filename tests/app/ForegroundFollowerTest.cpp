#include "app/ForegroundFollower.h"

#include "GuiTestHelpers.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

// JUCE's flag of whether the program is the active application (see ForegroundFollower).
extern bool
    juceLinuxActiveApplication __asm__("_ZN4juce18LinuxComponentPeer19isActiveApplicationE");

namespace korvana
{
namespace
{
struct Window : juce::Component
{
    Window()
    {
        setSize(200, 100);
        addAndMakeVisible(field);
        field.setBounds(10, 10, 100, 24);
        addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        setVisible(true);
    }
    juce::TextEditor field;
};
} // namespace

TEST(ForegroundFollowerTest, HearsTheProgramsOwnWindowsAsTheyComeAndGo)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";

    auto& desktop = juce::Desktop::getInstance();
    const int before = desktop.getNumComponents();

    auto early = std::make_unique<Window>();
    ForegroundFollower follower;
    EXPECT_EQ(follower.getNumWindowsHeard(), before + 1); // those there at the start

    // A window that comes is heard from the next focus change on.
    Window later;
    later.field.grabKeyboardFocus();
    test::pump(50);
    EXPECT_EQ(follower.getNumWindowsHeard(), before + 2);
    follower.refresh();
    EXPECT_EQ(follower.getNumWindowsHeard(), before + 2); // each once

    // A window that goes is forgotten.
    early.reset();
    EXPECT_EQ(follower.getNumWindowsHeard(), before + 1);
    follower.refresh();
    EXPECT_EQ(follower.getNumWindowsHeard(), before + 1);
}

TEST(ForegroundFollowerTest, AClickDeepInOneOfItsWindowsSetsJucesFlagAgain)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";

    Window window;
    ForegroundFollower follower;
    window.field.grabKeyboardFocus();
    window.toFront(true);
    if (!test::pumpUntil([&] { return window.getPeer()->isFocused(); }))
        GTEST_SKIP() << "the X server gives the window no focus";
    test::pump(300); // the focus events and JUCE's focus callbacks are over

    // Cleared as JUCE leaves it after an unlucky order of focus events; the click
    // brings no focus event of its own (the field has the focus already).
    juceLinuxActiveApplication = false;
    test::pump(200);
    ASSERT_FALSE(juce::Process::isForegroundProcess());
    test::clickAt(window.field.getScreenBounds().getCentre());
    EXPECT_TRUE(test::pumpUntil([] { return juce::Process::isForegroundProcess(); }, 1000));
}

} // namespace korvana
