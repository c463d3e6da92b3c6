#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvana::test
{

/** What another X client sees on the screen, or a part of it (root coordinates). */
juce::Image captureScreen(juce::Rectangle<int> area = {});

/** Captures the screen (or the area) into the run's screenshot folder as name.png. */
bool saveScreenshot(const juce::String& name, juce::Rectangle<int> area = {});

} // namespace korvana::test
