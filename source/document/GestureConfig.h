#pragma once

#include "document/ActionKind.h"
#include "gestures/GestureCode.h"

#include <juce_core/juce_core.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace korvana
{

/** The action bound to one gesture code of one hand: a plain value.
    A record with gestureCode -1 and action none stands for a missing binding. */
class GestureConfig
{
public:
    GestureConfig() = default;
    GestureConfig(GestureCode gestureCode, ActionKind action, juce::ModifierKeys modifierFlags,
                  int keyCode, std::uint32_t nativeCode, const juce::String& path,
                  const juce::String& description);

    /** The short, icon-style text shown on binding buttons. */
    juce::String getDisplayText() const;

    /** The long, word-style text: tooltips and the file's "rawText" attribute. */
    juce::String getRawText() const;

    /** The modifier part of both texts, as a PC keyboard names the keys, in the order
        Ctrl, Shift, Alt, Super (the command flag): each translated name followed by "+"
        in the short form and by " + " as words. Only bits 1, 2, 4, 8 count. */
    static juce::String getModifiersText(juce::ModifierKeys modifiers, bool asWords);

    /** True for kinds whose texts and execution use modifierFlags. */
    static bool usesModifiers(ActionKind kind) noexcept;

    bool operator==(const GestureConfig& other) const;
    bool operator!=(const GestureConfig& other) const { return !operator==(other); }
    /** Lexicographic over the seven fields; nativeCode compares unsigned. */
    bool operator<(const GestureConfig& other) const;

    GestureCode gestureCode = -1;
    ActionKind action = ActionKind::none;
    juce::ModifierKeys modifierFlags;
    int keyCode = -1;
    std::uint32_t nativeCode = 0;
    juce::String path;
    juce::String description;
};

} // namespace korvana
