#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** Space presses the focused button (a check box toggles), as on every desktop;
    JUCE's buttons take only Return. Added as a key listener to a top-level window,
    it sees the keys that nothing inside the window used. */
class SpaceActivation : public juce::KeyListener
{
public:
    bool keyPressed(const juce::KeyPress& key, juce::Component* originator) override;

    /** The one every window shares. */
    static SpaceActivation& getInstance();
};

} // namespace korvana
