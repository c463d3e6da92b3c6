#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace korvana
{

/** The keyboard modifier bits of a modifier set; the same values as the flags of
    juce::ModifierKeys, which bindings store. */
namespace ModifierBit
{
enum : int
{
    shift = 1,
    control = 2,
    alt = 4,
    command = 8
};
}

/** The lowest layer of input synthesis: single key, button, pointer and wheel events
    delivered to the window system, plus the few system services the executor needs.

    Keys are native key codes (on X11 the keycode that XTest replays). Modifier keys
    are ordinary keys here; EventPoster decides when they go down and come up.
    Buttons are 0 left, 1 right, 2 middle. Positions are global screen pixels.

    Posting calls come from the gesture dispatch thread; makeWindowTopmost from the
    message thread; getPhysicalModifiers from either. */
class InputPlatform
{
public:
    virtual ~InputPlatform() = default;

    /** The pointer's present position. */
    virtual juce::Point<double> getPointerPosition() = 0;

    /** The total areas of the connected displays (the first is the main one). */
    virtual juce::Array<juce::Rectangle<int>> getDisplayAreas() = 0;

    /** The keyboard modifier bits (juce::ModifierKeys shift 1, control 2, alt 4,
        command 8) that the user holds on a real keyboard, not ones we synthesised. */
    virtual int getPhysicalModifiers() = 0;

    /** The native key code of a modifier key (one of the four bits) or of caps lock
        (juce::ModifierKeys has no caps bit; pass 0). Returns 0 when there is none. */
    virtual int getModifierKeyCode(int modifierBit) = 0;
    virtual int getCapsLockKeyCode() = 0;

    virtual void postKey(int nativeCode, bool down) = 0;
    virtual void postButton(int button, bool down, juce::Point<int> position) = 0;

    /** Moves the pointer to an absolute position. dragButton is the held button the
        motion drags (-1 for none); delta is the relative motion the caller asked for
        (informational where motion is absolute, as on X11). */
    virtual void postMotion(juce::Point<int> position, juce::Point<int> delta, int dragButton) = 0;

    /** Moves the pointer by delta from wherever it is at that moment, kept on the
        displays by the window system as a real mouse is; dragButton as for postMotion.
        Returns false, posting nothing, when the platform only takes absolute
        positions: the caller then asks for the pointer's position and posts
        postMotion. Saves the question, a round trip to the window system. */
    virtual bool postRelativeMotion(juce::Point<int> delta, int dragButton)
    {
        juce::ignoreUnused(delta, dragButton);
        return false;
    }

    /** Wheel motion in pixels, signed as the content moves under the view: positive
        vertical scrolls down (the wheel turned towards the user), positive
        horizontal scrolls right. */
    virtual void postScroll(int verticalPixels, int horizontalPixels) = 0;

    /** A media, volume, brightness, keyboard-light or display key, identified by its
        system-defined key type (0 sound up, 1 sound down, 2/3 brightness up/down,
        7 mute, 15 display, 16 play, 17 next, 18 previous, 19 fast, 20 rewind,
        21/22 keyboard light up/down, 23 keyboard light toggle). Types without an
        equivalent post nothing. */
    virtual void postSystemDefinedKey(int keyType, bool down) = 0;

    /** Toggles the window manager's "Show Desktop" state. */
    virtual void toggleShowDesktop() = 0;

    /** Runs a system command given as an argument list (never through a shell), waits
        for it and returns its exit code, or a negative number when it could not start. */
    virtual int runCommand(const juce::StringArray& arguments) = 0;

    /** Keeps a desktop window above all others, on every desktop, and lets the mouse
        pass through it. nativeHandle is ComponentPeer::getNativeHandle(). */
    virtual void makeWindowTopmost(void* nativeHandle) = 0;
};

} // namespace korvana
