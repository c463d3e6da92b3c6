#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvana
{

/** Where a notification window goes on the screen.

    userArea is the user area (screen without panels) of the main display, size
    the window's size. Left means the left hand's slots, mode the slots for mode
    changes. hudPosition: 0 "Centered" (a 2 x 2 block around the centre, 10 pixels
    apart), 1 "Corners", 2 "Top middle", 3 "Bottom middle", 4 "Horizontal edges",
    5 "Vertical edges"; any other value puts every window at (0, 0). */
juce::Point<int> notificationWindowPosition(int hudPosition, juce::Rectangle<int> userArea,
                                            juce::Point<int> size, bool leftHand, bool modeSlot);

} // namespace korvana
