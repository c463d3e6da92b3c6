/*
 * Turns a binding into text. getDisplayText builds the short label, and getRawText the longer
 * words that DocumentWriter stores; both draw on the same two tables and on getModifiersText. The
 * tables pair an action kind or a system key number with a display word and an optional raw word,
 * and a null raw word makes getRawText reuse the display text. Words are stored untranslated,
 * marked with NEEDS_TRANS, and passed through juce::translate only when a text is built, so they
 * follow the current language. Equality and ordering compare the same fields, with path and
 * description as the last tie-breakers.
 */
#include "document/GestureConfig.h"

#include <tuple>

namespace korvana
{
namespace
{
// Shown for an unbound action, a kind without a table entry and an unlisted system key number.
const char* const ellipsis = "...";

/** Short (display) and long (raw) words of the kinds that have a fixed text. */
struct KindText
{
    ActionKind kind;
    const char* display;
    // Null when getRawText should fall back to the display text.
    const char* raw;
};

// Searched linearly, so the first entry for a kind wins; kinds without an entry, such as none, are
// handled in code before the lookup or show "...".
constexpr KindText kindTexts[] = {
    {ActionKind::capsLock, NEEDS_TRANS("CapsLock"), nullptr},
    {ActionKind::leftClick, NEEDS_TRANS("Left Click"), NEEDS_TRANS("Mouse Click Left")},
    {ActionKind::centerClick, NEEDS_TRANS("Center Click"), NEEDS_TRANS("Mouse Click Center")},
    {ActionKind::rightClick, NEEDS_TRANS("Right Click"), NEEDS_TRANS("Mouse Click Right")},
    {ActionKind::doubleClick, NEEDS_TRANS("Double Click"), NEEDS_TRANS("Mouse Click Double")},
    {ActionKind::mouseMoveUp, NEEDS_TRANS("Mouse Move Up"), nullptr},
    {ActionKind::mouseMoveDown, NEEDS_TRANS("Mouse Move Down"), nullptr},
    {ActionKind::mouseMoveLeft, NEEDS_TRANS("Mouse Move Left"), nullptr},
    {ActionKind::mouseMoveRight, NEEDS_TRANS("Mouse Move Right"), nullptr},
    {ActionKind::scrollUp, NEEDS_TRANS("Scroll Up"), NEEDS_TRANS("Scroll Wheel Up")},
    {ActionKind::scrollDown, NEEDS_TRANS("Scroll Down"), NEEDS_TRANS("Scroll Wheel Down")},
    {ActionKind::scrollLeft, NEEDS_TRANS("Scroll Left"), NEEDS_TRANS("Scroll Wheel Left")},
    {ActionKind::scrollRight, NEEDS_TRANS("Scroll Right"), NEEDS_TRANS("Scroll Wheel Right")},
    {ActionKind::reposition, NEEDS_TRANS("Reposition"), nullptr},
    {ActionKind::mediaPlay, NEEDS_TRANS("Media Play"), nullptr},
    {ActionKind::mediaStop, NEEDS_TRANS("Media Stop"), nullptr},
    {ActionKind::mediaRewind, NEEDS_TRANS("Media Rewind"), nullptr},
    {ActionKind::mediaFastForward, NEEDS_TRANS("Media Fast Forward"), nullptr},
    {ActionKind::volumeMute, NEEDS_TRANS("Volume Mute"), nullptr},
    {ActionKind::volumeQuieter, NEEDS_TRANS("Volume Quieter"), nullptr},
    {ActionKind::volumeLouder, NEEDS_TRANS("Volume Louder"), nullptr},
    {ActionKind::switchMode, NEEDS_TRANS("Switch Mode"), nullptr},
    {ActionKind::sleepWake, NEEDS_TRANS("Sleep/Wake"), nullptr},
    {ActionKind::systemLock, NEEDS_TRANS("System Lock"), nullptr},
    {ActionKind::systemSleep, NEEDS_TRANS("System Sleep"), nullptr},
    {ActionKind::systemLogout, NEEDS_TRANS("System Logout"), nullptr},
    {ActionKind::systemRestart, NEEDS_TRANS("System Restart"), nullptr},
    {ActionKind::systemHalt, NEEDS_TRANS("System Halt"), nullptr},
};

const KindText* findKindText(ActionKind kind)
{
    for (const auto& entry : kindTexts)
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

// Words for the keyCode of a systemKey binding, keyed by SystemKey number rather than by action
// kind.
struct SystemKeyText
{
    int number;
    const char* display;
    const char* raw;
};

constexpr SystemKeyText systemKeyTexts[] = {
    {SystemKey::brightnessUp, NEEDS_TRANS("Brightness Up"), nullptr},
    {SystemKey::brightnessDown, NEEDS_TRANS("Brightness Down"), nullptr},
    {SystemKey::videoMirror, NEEDS_TRANS("Video Mirror On/Off"), nullptr},
    {SystemKey::mediaNext, NEEDS_TRANS("Media Next"), nullptr},
    {SystemKey::mediaPrevious, NEEDS_TRANS("Media Previous"), nullptr},
    {SystemKey::illuminationUp, NEEDS_TRANS("Illumination Up"), nullptr},
    {SystemKey::illuminationDown, NEEDS_TRANS("Illumination Down"), nullptr},
    {SystemKey::illuminationToggle, NEEDS_TRANS("Illumination On/Off"), nullptr},
    {SystemKey::applicationWindows, NEEDS_TRANS("Application Windows"),
     NEEDS_TRANS("Show Application Windows")},
    {SystemKey::showDashboard, NEEDS_TRANS("Show Dashboard"), nullptr},
    {SystemKey::showDesktop, NEEDS_TRANS("Show Desktop"), nullptr},
    {SystemKey::showLaunchpad, NEEDS_TRANS("Show Launchpad"), nullptr},
    {SystemKey::missionControl, NEEDS_TRANS("Mission Control"),
     NEEDS_TRANS("Show Mission Control")},
};

const SystemKeyText* findSystemKeyText(int number)
{
    for (const auto& entry : systemKeyTexts)
        if (entry.number == number)
            return &entry;
    return nullptr;
}

// Strips the separator left after the last modifier: "Ctrl + Shift + " becomes "Ctrl + Shift".
juce::String trimTrailingSeparators(const juce::String& text)
{
    return text.trimCharactersAtEnd(" +");
}
} // namespace

GestureConfig::GestureConfig(GestureCode gestureCode_, ActionKind action_,
                             juce::ModifierKeys modifierFlags_, int keyCode_,
                             std::uint32_t nativeCode_, const juce::String& path_,
                             const juce::String& description_)
    : gestureCode(gestureCode_)
    , action(action_)
    , modifierFlags(modifierFlags_)
    , keyCode(keyCode_)
    , nativeCode(nativeCode_)
    , path(path_)
    , description(description_)
{
}

juce::String GestureConfig::getModifiersText(juce::ModifierKeys modifiers, bool asWords)
{
    // The names printed on a PC keyboard; the command flag is the Super key.
    const int flags = modifiers.getRawFlags();
    struct Piece
    {
        int bit;
        const char* name;
    };
    // The order is fixed as Ctrl, Shift, Alt, Super, whatever the bit values. Each name is
    // followed by a separator, so control plus shift gives "Ctrl+Shift+", or "Ctrl + Shift + " as
    // words, ready for a key or action name; no flags give an empty string.
    static constexpr Piece pieces[] = {{ModifierFlag::control, NEEDS_TRANS("Ctrl")},
                                       {ModifierFlag::shift, NEEDS_TRANS("Shift")},
                                       {ModifierFlag::option, NEEDS_TRANS("Alt")},
                                       {ModifierFlag::command, NEEDS_TRANS("Super")}};
    juce::String text;
    for (const auto& piece : pieces)
        if ((flags & piece.bit) != 0)
            text << juce::translate(piece.name) << (asWords ? " + " : "+");
    return text;
}

bool GestureConfig::usesModifiers(ActionKind kind) noexcept
{
    const auto n = static_cast<int>(kind);
    // Both ranges rely on the click kinds, leftClick through doubleClick, and the scroll kinds,
    // scrollUp through scrollRight, each being contiguous in ActionKind.
    const bool clickOrScroll = (n >= static_cast<int>(ActionKind::leftClick) &&
                                n <= static_cast<int>(ActionKind::doubleClick)) ||
                               (n >= static_cast<int>(ActionKind::scrollUp) &&
                                n <= static_cast<int>(ActionKind::scrollRight));
    return clickOrScroll || kind == ActionKind::keyPress || kind == ActionKind::modifiersOnly;
}

juce::String GestureConfig::getDisplayText() const
{
    // Modifiers come first, then the key's glyph form. With a keyCode of 0 or -1 only the
    // modifiers remain, so an unset key with no modifiers gives an empty label.
    if (action == ActionKind::keyPress)
    {
        auto text = getModifiersText(modifierFlags, false);
        if (keyCode > 0)
            text << juce::KeyPress(keyCode).getTextDescriptionWithIcons();
        return text;
    }
    // On their own, the modifiers read as words without the trailing separator, for example "Ctrl
    // + Alt".
    if (action == ActionKind::modifiersOnly)
        return trimTrailingSeparators(getModifiersText(modifierFlags, true));
    // For this kind, keyCode holds a SystemKey number, not a key code.
    if (action == ActionKind::systemKey)
    {
        if (const auto* entry = findSystemKeyText(keyCode))
            return juce::translate(entry->display);
        return ellipsis;
    }
    // The part after the last '/', or the whole path when it has none.
    if (action == ActionKind::launchFile)
        return path.fromLastOccurrenceOf("/", false, false);

    if (const auto* entry = findKindText(action))
    {
        // Clicks and scrolls carry modifiers: control with leftClick gives "Ctrl+Left Click".
        if (usesModifiers(action))
            return getModifiersText(modifierFlags, false) + juce::translate(entry->display);
        return juce::translate(entry->display);
    }
    return ellipsis;
}

juce::String GestureConfig::getRawText() const
{
    if (action == ActionKind::none)
        return ellipsis;
    // Unlike the display text, this always appends the key description, even for an unset key, and
    // uses spaced separators such as "Ctrl + " before it.
    if (action == ActionKind::keyPress)
        return getModifiersText(modifierFlags, true) + juce::KeyPress(keyCode).getTextDescription();
    if (action == ActionKind::systemKey)
    {
        // A system key with a raw word uses that word without modifiers; one without a raw word
        // falls through to getDisplayText below.
        if (const auto* entry = findSystemKeyText(keyCode); entry != nullptr && entry->raw)
            return juce::translate(entry->raw);
    }
    else if (const auto* entry = findKindText(action); entry != nullptr && entry->raw)
    {
        // Every kind with a raw word in the table is a click or scroll, so prefixing the modifiers
        // here agrees with usesModifiers.
        return getModifiersText(modifierFlags, true) + juce::translate(entry->raw);
    }
    // Everything without a raw word, including launchFile and modifiersOnly, reuses the display
    // text.
    return getDisplayText();
}

bool GestureConfig::operator==(const GestureConfig& other) const
{
    // Modifiers are compared as raw integers, so every stored flag bit counts.
    return gestureCode == other.gestureCode && action == other.action &&
           modifierFlags.getRawFlags() == other.modifierFlags.getRawFlags() &&
           keyCode == other.keyCode && nativeCode == other.nativeCode && path == other.path &&
           description == other.description;
}

bool GestureConfig::operator<(const GestureConfig& other) const
{
    const auto key = [](const GestureConfig& c)
    {
        // The tuple covers the same fields as operator== except path and description, which are
        // compared next. Two configs are therefore equivalent under < exactly when they are equal,
        // as a sorted container needs.
        return std::make_tuple(c.gestureCode, static_cast<int>(c.action),
                               c.modifierFlags.getRawFlags(), c.keyCode, c.nativeCode);
    };
    const auto mine = key(*this);
    const auto theirs = key(other);
    if (mine != theirs)
        return mine < theirs;
    if (path != other.path)
        return path < other.path;
    return description < other.description;
}

} // namespace korvana
