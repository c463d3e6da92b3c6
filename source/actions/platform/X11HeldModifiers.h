#pragma once

namespace korvana
{

/** The keyboard modifiers that the X server holds down at this moment, whichever
    keyboard (or XTest) pressed them. JUCE follows modifiers from the key events it
    sees and misses some (with Shift held, the Alt key arrives as Meta and is not
    counted); the server's own state has no such gaps. */
class X11HeldModifiers
{
public:
    /** juce::ModifierKeys bits: shift 1, control 2, alt 4, Super 8; 0 without a
        display. Any thread; the first call opens a display connection of its own,
        which lives until the program ends. */
    static int query();
};

} // namespace korvana
