#pragma once

#include "document/ActionKind.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace korvana
{

/** One key press captured by a key capture button: what JUCE reported (key code,
    modifiers, text character) and the X keycode of the physical key that made it,
    read from the X server's own key event. The executor presses the key by that
    keycode, so bindings and hotkeys store it.

    keyPress's modifiers are the keyboard modifiers held with the key in the
    document's bits: shift 1, control 2, alt 4, and 8 for Super (which JUCE does not
    report on Linux; the capture adds it). nativeCode is 0 when the keycode could not
    be read (no X display). */
struct CapturedKey
{
    juce::KeyPress keyPress;
    std::uint32_t nativeCode = 0;

    int getKeyCode() const noexcept { return keyPress.getKeyCode(); }
    /** The keyboard modifier bits held with the key (ModifierFlag bits only). */
    int getModifierFlags() const noexcept
    {
        return keyPress.getModifiers().getRawFlags() & ModifierFlag::keyboardMask;
    }

    bool operator==(const CapturedKey& other) const
    {
        return keyPress.getKeyCode() == other.keyPress.getKeyCode() &&
               keyPress.getModifiers() == other.keyPress.getModifiers() &&
               keyPress.getTextCharacter() == other.keyPress.getTextCharacter() &&
               nativeCode == other.nativeCode;
    }
    bool operator!=(const CapturedKey& other) const { return !operator==(other); }
};

} // namespace korvana
