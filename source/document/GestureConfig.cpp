#include "document/GestureConfig.h"

#include <tuple>

namespace korvana
{
namespace
{
const char* const ellipsis = "...";

/** Short (display) and long (raw) words of the kinds that have a fixed text. */
struct KindText
{
    ActionKind kind;
    const char* display;
    const char* raw;
};

constexpr KindText kindTexts[] = {
    {ActionKind::capsLock, "CapsLock", nullptr},
    {ActionKind::leftClick, "Left Click", "Mouse Click Left"},
    {ActionKind::centerClick, "Center Click", "Mouse Click Center"},
    {ActionKind::rightClick, "Right Click", "Mouse Click Right"},
    {ActionKind::doubleClick, "Double Click", "Mouse Click Double"},
    {ActionKind::mouseMoveUp, "Mouse Move Up", nullptr},
    {ActionKind::mouseMoveDown, "Mouse Move Down", nullptr},
    {ActionKind::mouseMoveLeft, "Mouse Move Left", nullptr},
    {ActionKind::mouseMoveRight, "Mouse Move Right", nullptr},
    {ActionKind::scrollUp, "Scroll Up", "Scroll Wheel Up"},
    {ActionKind::scrollDown, "Scroll Down", "Scroll Wheel Down"},
    {ActionKind::scrollLeft, "Scroll Left", "Scroll Wheel Left"},
    {ActionKind::scrollRight, "Scroll Right", "Scroll Wheel Right"},
    {ActionKind::reposition, "Reposition", nullptr},
    {ActionKind::mediaPlay, "Media Play", nullptr},
    {ActionKind::mediaStop, "Media Stop", nullptr},
    {ActionKind::mediaRewind, "Media Rewind", nullptr},
    {ActionKind::mediaFastForward, "Media Fast Forward", nullptr},
    {ActionKind::volumeMute, "Volume Mute", nullptr},
    {ActionKind::volumeQuieter, "Volume Quieter", nullptr},
    {ActionKind::volumeLouder, "Volume Louder", nullptr},
    {ActionKind::switchMode, "Switch Mode", nullptr},
    {ActionKind::sleepWake, "Sleep/Wake", nullptr},
    {ActionKind::systemLock, "System Lock", nullptr},
    {ActionKind::systemSleep, "System Sleep", nullptr},
    {ActionKind::systemLogout, "System Logout", nullptr},
    {ActionKind::systemRestart, "System Restart", nullptr},
    {ActionKind::systemHalt, "System Halt", nullptr},
};

const KindText* findKindText(ActionKind kind)
{
    for (const auto& entry : kindTexts)
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

struct SystemKeyText
{
    int number;
    const char* display;
    const char* raw;
};

constexpr SystemKeyText systemKeyTexts[] = {
    {SystemKey::brightnessUp, "Brightness Up", nullptr},
    {SystemKey::brightnessDown, "Brightness Down", nullptr},
    {SystemKey::videoMirror, "Video Mirror On/Off", nullptr},
    {SystemKey::mediaNext, "Media Next", nullptr},
    {SystemKey::mediaPrevious, "Media Previous", nullptr},
    {SystemKey::illuminationUp, "Illumination Up", nullptr},
    {SystemKey::illuminationDown, "Illumination Down", nullptr},
    {SystemKey::illuminationToggle, "Illumination On/Off", nullptr},
    {SystemKey::applicationWindows, "Application Windows", "Show Application Windows"},
    {SystemKey::showDashboard, "Show Dashboard", nullptr},
    {SystemKey::showDesktop, "Show Desktop", nullptr},
    {SystemKey::showLaunchpad, "Show Launchpad", nullptr},
    {SystemKey::missionControl, "Mission Control", "Show Mission Control"},
};

const SystemKeyText* findSystemKeyText(int number)
{
    for (const auto& entry : systemKeyTexts)
        if (entry.number == number)
            return &entry;
    return nullptr;
}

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
    static constexpr Piece pieces[] = {{ModifierFlag::control, "Ctrl"},
                                       {ModifierFlag::shift, "Shift"},
                                       {ModifierFlag::option, "Alt"},
                                       {ModifierFlag::command, "Super"}};
    juce::String text;
    for (const auto& piece : pieces)
        if ((flags & piece.bit) != 0)
            text << juce::translate(piece.name) << (asWords ? " + " : "+");
    return text;
}

bool GestureConfig::usesModifiers(ActionKind kind) noexcept
{
    const auto n = static_cast<int>(kind);
    const bool clickOrScroll = (n >= static_cast<int>(ActionKind::leftClick) &&
                                n <= static_cast<int>(ActionKind::doubleClick)) ||
                               (n >= static_cast<int>(ActionKind::scrollUp) &&
                                n <= static_cast<int>(ActionKind::scrollRight));
    return clickOrScroll || kind == ActionKind::keyPress || kind == ActionKind::modifiersOnly;
}

juce::String GestureConfig::getDisplayText() const
{
    if (action == ActionKind::keyPress)
    {
        auto text = getModifiersText(modifierFlags, false);
        if (keyCode > 0)
            text << juce::KeyPress(keyCode).getTextDescriptionWithIcons();
        return text;
    }
    if (action == ActionKind::modifiersOnly)
        return trimTrailingSeparators(getModifiersText(modifierFlags, true));
    if (action == ActionKind::systemKey)
    {
        if (const auto* entry = findSystemKeyText(keyCode))
            return juce::translate(entry->display);
        return ellipsis;
    }
    if (action == ActionKind::launchFile)
        return path.fromLastOccurrenceOf("/", false, false);

    if (const auto* entry = findKindText(action))
    {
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
    if (action == ActionKind::keyPress)
        return getModifiersText(modifierFlags, true) + juce::KeyPress(keyCode).getTextDescription();
    if (action == ActionKind::systemKey)
    {
        if (const auto* entry = findSystemKeyText(keyCode); entry != nullptr && entry->raw)
            return juce::translate(entry->raw);
    }
    else if (const auto* entry = findKindText(action); entry != nullptr && entry->raw)
    {
        return getModifiersText(modifierFlags, true) + juce::translate(entry->raw);
    }
    return getDisplayText();
}

bool GestureConfig::operator==(const GestureConfig& other) const
{
    return gestureCode == other.gestureCode && action == other.action &&
           modifierFlags.getRawFlags() == other.modifierFlags.getRawFlags() &&
           keyCode == other.keyCode && nativeCode == other.nativeCode && path == other.path &&
           description == other.description;
}

bool GestureConfig::operator<(const GestureConfig& other) const
{
    const auto key = [](const GestureConfig& c)
    {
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
