#pragma once

#include "actions/platform/CapturedKey.h"
#include "document/GestureConfig.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** Receives the choice made in an action selection panel (the action popup of the
    mapping editor, the hotkey popup of the preferences). Each operation is one
    complete choice; the receiver stores it and closes the popup. The last argument
    is always the text of the panel's description field (empty when it has none).
    All calls come on the message thread, from inside the popup's modal loop. */
class ActionSelectionCallback
{
public:
    virtual ~ActionSelectionCallback() = default;

    /** An action without further data (ActionKind as int) and the modifiers chosen
        with the panel's toggles; "No Action" is ActionKind::none with no modifiers. */
    virtual void actionSelected(int actionKind, juce::ModifierKeys modifiers,
                                const juce::String& description) = 0;

    /** A captured key press. The key carries JUCE's key code, its own modifiers and
        character, and the X keycode of the physical key (CapturedKey::nativeCode);
        modifiers are those chosen with the panel's toggles. A binding's modifiers are
        both combined: modifiers | key.getModifierFlags(). */
    virtual void keyPressSelected(const CapturedKey& key, juce::ModifierKeys modifiers,
                                  const juce::String& description) = 0;

    /** A system key number (SystemKey) from the "Other Actions" list. */
    virtual void systemKeySelected(int systemKeyCode, const juce::String& description) = 0;

    /** A file or application to launch: the path as the user typed, browsed or
        dropped it. Never empty when it comes from ActionSelectionComponent. */
    virtual void fileSelected(const juce::String& path, const juce::String& description) = 0;

    /** A new description for the configuration the panel shows (an empty description
        clears it). */
    virtual void descriptionSelected(const GestureConfig& configuration,
                                     const juce::String& description) = 0;
};

} // namespace korvana
