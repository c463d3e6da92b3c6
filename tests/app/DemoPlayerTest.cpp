// The demo without a controller: recorded motion played through the program's own
// controller, with the desktop's input held back by the gate unless let through.

#include "app/DemoPlayer.h"
#include "LeapTestListener.h"
#include "actions/platform/InputGate.h"
#include "actions/platform/RecordingInputPlatform.h"
#include "tracking/leap/Controller.h"

#include <gtest/gtest.h>

namespace korvana::test
{
namespace
{
const juce::File clips = juce::File(KORVANA_RECORDINGS_DIR).getChildFile("clips");

/** Runs the message loop until the condition holds or about ten seconds passed. */
bool waitFor(const std::function<bool()>& condition)
{
    for (int i = 0; i < 1000 && !condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    return condition();
}
} // namespace

TEST(InputGateTest, AClosedGateHoldsInputBackButNeverLeavesAnythingDown)
{
    auto recorded = std::make_unique<RecordingInputPlatform>();
    auto* platform = recorded.get();
    auto open = InputGate::makeSwitch(true);
    InputGate gate(std::move(recorded), open);

    gate.postKey(38, true); // let down while open
    gate.postButton(0, true, {5, 5});
    open->store(false);
    gate.postKey(40, true); // held back, and so is its release
    gate.postScroll(10, 0);
    gate.postMotion({7, 7}, {2, 2}, -1);
    EXPECT_TRUE(gate.postRelativeMotion({2, 2}, -1)) << "dropped, not left to an absolute motion";
    gate.postSystemDefinedKey(0, true);
    EXPECT_EQ(gate.runCommand({"true"}), -1);
    gate.postKey(40, false);
    gate.postKey(38, false); // its press passed: the release must too
    gate.postButton(0, false, {5, 5});
    EXPECT_EQ(platform->describe(), juce::StringArray({"key 38 down", "button 0 down 5,5",
                                                       "key 38 up", "button 0 up 5,5"}));
    platform->clear();

    open->store(true);
    gate.postScroll(0, 10);
    gate.postKey(40, false); // open: a release always passes
    EXPECT_EQ(platform->describe(), juce::StringArray({"scroll v 0 h 10", "key 40 up"}));
}

TEST(DemoPlayerTest, PlaysThroughTheControllerWithTheGateClosedAndEndsByItself)
{
    LeapTestListener listener; // outlives the controller
    Leap::Controller controller;
    controller.addListener(listener);
    auto open = InputGate::makeSwitch(true);
    int restored = 0, changes = 0;

    DemoPlayer::Options options;
    options.controller = &controller;
    options.inputOpen = open;
    options.restoreLiveSource = [&] { ++restored; };
    options.stateChanged = [&] { ++changes; };
    options.recordings = {clips.getChildFile("missing.json"),
                          clips.getChildFile("rhand-dswipe_swipe-down_index-3.json")};
    DemoPlayer player(options);

    juce::String problem;
    ASSERT_TRUE(player.start(problem)) << problem;
    EXPECT_TRUE(player.isRunning());
    EXPECT_FALSE(open->load()) << "the demo's gestures must not act unless allowed";
    EXPECT_FALSE(player.areActionsOn());
    player.setActionsOn(true);
    EXPECT_TRUE(open->load());
    player.setActionsOn(false);

    EXPECT_TRUE(listener.waitFor("frame"));
    // The recording ends by itself: the live source comes back, the gate as it was.
    ASSERT_TRUE(waitFor([&] { return !player.isRunning(); }));
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(open->load());
    EXPECT_GE(changes, 4);
}

TEST(DemoPlayerTest, StoppingEndsAtOnceAndWithoutRecordingsItDoesNotStart)
{
    Leap::Controller controller;
    auto open = InputGate::makeSwitch(false); // already held back by something else
    int restored = 0;

    DemoPlayer::Options options;
    options.controller = &controller;
    options.inputOpen = open;
    options.restoreLiveSource = [&] { ++restored; };
    options.recordings = {juce::File(KORVANA_RECORDINGS_DIR).getChildFile("hello-circles.json")};
    DemoPlayer player(options);

    juce::String problem;
    ASSERT_TRUE(player.start(problem));
    player.setActionsOn(true);
    player.stop();
    EXPECT_FALSE(player.isRunning());
    EXPECT_EQ(restored, 1);
    EXPECT_FALSE(open->load()) << "the gate goes back to how the demo found it";
    player.stop(); // twice is harmless
    EXPECT_EQ(restored, 1);

    DemoPlayer::Options none = options;
    none.recordings = {clips.getChildFile("nothing-here.json")};
    DemoPlayer empty(none);
    EXPECT_FALSE(empty.start(problem));
    EXPECT_TRUE(problem.contains("not found")) << problem;
    EXPECT_FALSE(empty.isRunning());

    DemoPlayer::Options noController = options;
    noController.controller = nullptr;
    DemoPlayer lost(noController);
    EXPECT_FALSE(lost.start(problem));
    EXPECT_FALSE(lost.isRunning());
}

} // namespace korvana::test
