/*
 * Runs every test between preparing the X display and ending forked children, with JUCE's GUI
 * initialised for the whole run.
 */
#include "ForkedChildren.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    korvana::test::prepareTestDisplay();
    ::testing::InitGoogleTest(&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    korvana::test::endForkedChildren();
    return result;
}
