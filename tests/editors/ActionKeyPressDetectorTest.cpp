/*
 * Tests the key capture of the action panel through a test panel with a recording callback and a
 * fake key reader. A key that reaches the capture button becomes one choice carrying the panel's
 * modifiers and description, plus the native keycode from the reader. Keys from anywhere else are
 * swallowed. The fake reader's counters show a capture starting one reader, forgetting earlier key
 * events at each start, and stopping at the key or at an explicit end.
 */
#include "editors/ActionKeyPressDetector.h"

#include "SelectionTestDoubles.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{

class ActionKeyPressDetectorTest : public ::testing::Test
{
protected:
    test::RecordingSelectionCallback callback;
    test::FakeKeyReader reader;
    // Declared last, so the callback and reader it is built from already exist.
    test::KeyCapturePanel panel{callback, reader};
};

TEST_F(ActionKeyPressDetectorTest, CapturesEveryKeyFromTheCaptureButtonWithTheNativeCode)
{
    panel.modifiers = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    panel.description = "mine";
    reader.keycode = 36;

    // Return, Space, Escape and Tab are keys like any other here.
    for (const auto key :
         {juce::KeyPress(juce::KeyPress::returnKey), juce::KeyPress(juce::KeyPress::spaceKey),
          juce::KeyPress(juce::KeyPress::escapeKey), juce::KeyPress(juce::KeyPress::tabKey),
          juce::KeyPress('a', juce::ModifierKeys::ctrlModifier, 0)})
    {
        callback.calls.clear();
        // True means the key was consumed. Return, Escape and Tab are taken as keys to record, not
        // as dialog keys.
        EXPECT_TRUE(panel.detector.keyPressed(key, &panel.keyButton));
        ASSERT_EQ(callback.calls.size(), 1u);
        EXPECT_EQ(callback.calls[0], "key " + std::to_string(key.getKeyCode()) + " 1 'mine'");
        EXPECT_EQ(callback.lastKey.keyPress, key);
        EXPECT_EQ(callback.lastKey.nativeCode, 36u);
    }
    // One reset and one completion per captured key: five keys, so five of each.
    EXPECT_EQ(panel.resets, 5);
    EXPECT_EQ(reader.completions, 5);
}

TEST_F(ActionKeyPressDetectorTest, KeysFromOtherComponentsAreSwallowedWithoutAChoice)
{
    EXPECT_TRUE(panel.detector.keyPressed(juce::KeyPress('x'), &panel.otherButton));
    EXPECT_TRUE(panel.detector.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey), &panel));
    EXPECT_TRUE(callback.calls.empty());
    EXPECT_EQ(panel.resets, 0);
    EXPECT_EQ(reader.completions, 0);
    EXPECT_FALSE(panel.detector.keyStateChanged(true, &panel.keyButton));
}

TEST_F(ActionKeyPressDetectorTest, ACaptureReadsKeyEventsFromItsStartUntilItsKey)
{
    EXPECT_FALSE(reader.isReading());
    // triggerClick only posts the click, so the message loop runs for 20 ms before the capture is
    // checked.
    panel.keyButton.triggerClick(); // asynchronous, as a click is
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_TRUE(panel.detector.isCapturing());
    EXPECT_EQ(reader.readers, 1);
    EXPECT_EQ(reader.forgets, 1);

    panel.detector.beginCapture(); // clicked again: later keys only, still one reader
    EXPECT_EQ(reader.readers, 1);
    EXPECT_EQ(reader.forgets, 2);

    panel.detector.keyPressed(juce::KeyPress('k'), &panel.keyButton);
    EXPECT_FALSE(panel.detector.isCapturing());
    EXPECT_EQ(reader.readers, 0);

    panel.detector.beginCapture();
    panel.detector.endCapture(); // the popup closed without a key
    // Ending twice leaves the count at zero; the second end does nothing.
    panel.detector.endCapture();
    EXPECT_EQ(reader.readers, 0);
}

TEST_F(ActionKeyPressDetectorTest, TheCaptureButtonGivesTheFocusBackToThePanel)
{
    // Real keyboard focus needs a window on a display, so the test is skipped without one.
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";
    panel.addToDesktop(0);
    panel.setVisible(true);
    panel.keyButton.grabKeyboardFocus();
    ASSERT_TRUE(panel.keyButton.hasKeyboardFocus(false));
    panel.detector.keyPressed(juce::KeyPress('k'), &panel.keyButton);
    EXPECT_TRUE(panel.hasKeyboardFocus(false));
}

} // namespace
} // namespace korvana
