#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace korvana
{

/** Keeps JUCE's idea of whether Korvana is the active application in step with
    the X server's keyboard focus.

    JUCE keeps that in one flag of its X11 windows, cleared whenever one of the
    program's windows loses the focus and set again only by a focus-in event. Under
    a window manager the order of those events can leave it cleared while a Korvana
    window holds the focus (a hint bubble or a dialog coming and going is enough);
    JUCE then closes every menu at once, so a click on the menu bar does nothing.
    Whenever the user presses a mouse button in one of the program's windows, or the
    keyboard focus moves inside the program, the flag is set again if one of its
    windows holds the X focus.

    The mouse is heard on the program's own windows only (the desktop's windows, looked
    for at construction, at every focus change and at refresh()), not through a
    desktop-wide mouse listener: that would keep JUCE polling the pointer as long as
    the program runs. Message thread. */
class ForegroundFollower : private juce::MouseListener, private juce::FocusChangeListener
{
public:
    ForegroundFollower();
    ~ForegroundFollower() override;

    /** Sets JUCE's flag when one of the program's windows holds the focus; whether
        one does. */
    static bool follow();

    /** Starts hearing the mouse in desktop windows that appeared since the last
        look. */
    void refresh();
    /** How many windows are heard now (tests). */
    int getNumWindowsHeard() const;

private:
    void mouseDown(const juce::MouseEvent&) override;
    void globalFocusChanged(juce::Component*) override;

    std::vector<juce::Component::SafePointer<juce::Component>> windows;
};

} // namespace korvana
