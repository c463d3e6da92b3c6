#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace korvana
{

/** Keeps a window where it was across hiding and showing, when hiding takes its
    native window away. A new native window knows nothing of the window manager's
    frame, and the window manager puts the frame's corner where a new window asks
    to be; asking for the old frame's corner puts the window back where it was,
    instead of one frame's width lower and to the right each time. */
class FramePosition
{
public:
    /** Just before the native window goes. */
    void rememberFrame(juce::Component& window);
    /** Just before a new native window is made. */
    void placeForNewNativeWindow(juce::Component& window);

    /** Once the window manager has framed the new native window: puts it back where
        it was when it was hidden, if it is not there. Returns true once it is there
        (or there is nothing to put back); false while the frame is not known yet or
        a move is on its way (call again when the window moves). */
    bool restorePosition(juce::Component& window);

    /** Once the window manager has framed a newly shown window: moves it, and
        makes it smaller where needed, so that it lies on the screen's work area
        with its frame. Returns true once it lies there; false while the frame is
        not known yet or a change is on its way (call again a little later: the
        window manager can answer a change late, or a late answer to an earlier one
        can undo it). */
    static bool keepFrameOnScreen(juce::Component& window);

private:
    static constexpr int maxCorrections = 3;

    std::optional<juce::BorderSize<int>> frame;
    std::optional<juce::Point<int>> wanted; // where the new window is to be
    int corrections = 0;
    std::optional<juce::Point<int>> clientOrigin; // where the window system had it
};

} // namespace korvana
