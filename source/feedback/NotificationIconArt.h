#pragma once

#include "feedback/NotificationIcon.h"

#include <juce_graphics/juce_graphics.h>

namespace korvana
{

/** Draws the notification pictures as vectors: white hands with a dark rim, amber
    marks for motion (arrows, circles, taps) and a red stroke for a hand that is
    gone, on a transparent background. Each picture is designed at its natural size
    (notificationIconSize) and scaled to fill the area given. */
class NotificationIconArt
{
public:
    static void draw(juce::Graphics& g, NotificationIcon icon, juce::Rectangle<float> area);
};

} // namespace korvana
