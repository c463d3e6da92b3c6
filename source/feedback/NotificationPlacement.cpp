/*
 * Computes the top-left corner of a notification window from the HUD position setting, the main
 * display's user area and the window size. The hand picks the left or right side of either the
 * centre line or the screen. The mode flag picks the lower of the two rows in every layout.
 */
#include "feedback/NotificationPlacement.h"

namespace korvana
{

juce::Point<int> notificationWindowPosition(int hudPosition, juce::Rectangle<int> userArea,
                                            juce::Point<int> size, bool leftHand, bool modeSlot)
{
    const int X = userArea.getX(), Y = userArea.getY();
    const int W = userArea.getWidth(), H = userArea.getHeight();
    const int w = size.x, h = size.y;
    const int C = X + W / 2;

    // Beside the centre line, 10 pixels apart; or at the screen's sides.
    const int besideCentre = leftHand ? C - 5 - w : C + 5;
    const int atSides = leftHand ? X + 10 : X + W - 10 - w;

    switch (hudPosition)
    {
    case 0: // "Centered"
        // With a user area of (0, 0, 1920, 1080) and a 100 x 100 window, the right hand's gesture
        // window goes to (965, 435) and its mode window to (965, 545).
        return {besideCentre, modeSlot ? Y + H / 2 + 5 : Y + H / 2 - 5 - h};
    case 1: // "Corners"
        return {atSides, modeSlot ? Y + H - 10 - h : Y + 10};
    case 2: // "Top middle"
        // Both rows are at the top: the gesture row is 10 pixels down, and the mode row is 10
        // pixels below it (10 + h + 10).
        return {besideCentre, modeSlot ? Y + h + 20 : Y + 10};
    case 3: // "Bottom middle"
        // Both rows are at the bottom: the mode row is 10 pixels above the bottom edge, and the
        // gesture row is 10 pixels above the mode row.
        return {besideCentre, modeSlot ? Y + H - 10 - h : Y + H - 20 - 2 * h};
    case 4: // "Horizontal edges"
        return {besideCentre, modeSlot ? Y + H - 10 - h : Y + 10};
    case 5: // "Vertical edges"
        return {atSides, modeSlot ? Y + H / 2 + 5 : Y + H / 2 - 5 - h};
    default:
        return {};
    }
}

} // namespace korvana
