#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** JUCE's tooltip window, which can sleep while none of the program's windows is
    on screen.

    Awake, a tooltip window asks for the component under the pointer eight times a
    second, and as a global mouse listener it makes the desktop ask the X server
    where the pointer is ten times a second more (fifty while it moves): two timers
    that would wake a program hidden behind a game for nothing. Asleep, it is no
    mouse listener and its timer stands still; waking it restores both. Message
    thread. */
class QuietTooltipWindow : public juce::TooltipWindow
{
public:
    using juce::TooltipWindow::TooltipWindow;
    ~QuietTooltipWindow() override;

    void setAwake(bool shouldBeAwake);
    bool isAwake() const noexcept { return awake; }

private:
    /** The tooltip window's own poll (a private base class of JUCE's). */
    juce::Timer& poll() noexcept;

    bool awake = true;
};

} // namespace korvana
