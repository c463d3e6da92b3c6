/*
 * Posts keys, buttons, pointer motion, scrolling and system keys through an InputPlatform and
 * records everything left down, so releaseEverything (also run by the destructor) can let it all
 * go. Modifier keys are reference counted per bit, so only the first press and last release reach
 * the platform. A modifier the user holds physically is never pressed or released here. postKey
 * ties each key to the modifiers pressed for it, so they come up after it. System actions map to
 * fixed loginctl or systemctl argument lists.
 */
#include "actions/platform/EventPoster.h"

namespace korvana
{
namespace
{
// The order in which modifier bits are pressed, and their index into the holder arrays.
constexpr int modifierOrder[] = {ModifierBit::shift, ModifierBit::control, ModifierBit::alt,
                                 ModifierBit::command};

/** A session id as logind prints it: letters, digits, '_' and '-'. */
bool isPlainSessionId(const juce::String& id)
{
    // Limited to 64 characters of this set, so the environment value goes into the argument list
    // only as a plain id.
    return id.isNotEmpty() && id.length() <= 64 &&
           id.containsOnly("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-");
}
} // namespace

EventPoster::EventPoster(std::unique_ptr<InputPlatform> platformToUse)
    : platform(std::move(platformToUse))
{
    jassert(platform != nullptr);
}

EventPoster::~EventPoster()
{
    releaseEverything();
}

juce::Point<double> EventPoster::currentPointerLocation()
{
    return platform->getPointerPosition();
}

int EventPoster::flagsFor(int modifiers)
{
    return (modifiers | platform->getPhysicalModifiers()) & keyboardModifierMask;
}

int EventPoster::modifierIndex(int modifierBit)
{
    for (int i = 0; i < 4; ++i)
        if (modifierOrder[i] == modifierBit)
            return i;
    return -1;
}

int EventPoster::getModifierHolders(int modifierBit) const
{
    const auto index = modifierIndex(modifierBit);
    return index < 0 ? 0 : modifierHolders[(size_t)index];
}

void EventPoster::acquireModifier(int modifierBit)
{
    const auto index = (size_t)modifierIndex(modifierBit);
    // The holder is counted first, and only the step from 0 to 1 may press the key; a second
    // acquire of shift just raises the count to 2.
    if (modifierHolders[index]++ > 0)
        return;

    // A modifier the user holds is already down; pressing it again would only give
    // us a key-up to send later that takes it from under the user's finger.
    if ((platform->getPhysicalModifiers() & modifierBit) != 0)
    {
        modifierPressedByUs[index] = false;
        return;
    }

    const auto code = platform->getModifierKeyCode(modifierBit);
    // Remembered so the last release sends a key-up only for a press made here; a platform with no
    // key for the bit (code 0) presses nothing.
    modifierPressedByUs[index] = code > 0;
    if (code > 0)
    {
        platform->postKey(code, true);
        noteHeld({HeldInput::key, code});
    }
}

void EventPoster::releaseModifier(int modifierBit)
{
    const auto index = (size_t)modifierIndex(modifierBit);
    // A release with no holder is ignored; the key comes up only when the count reaches 0.
    if (modifierHolders[index] == 0 || --modifierHolders[index] > 0)
        return;
    if (!modifierPressedByUs[index])
        return;

    modifierPressedByUs[index] = false;
    const auto code = platform->getModifierKeyCode(modifierBit);
    forgetHeld({HeldInput::key, code});
    // If the user has pressed the modifier in the meantime, the key-up is withheld so it is not
    // taken from under their finger.
    if ((platform->getPhysicalModifiers() & modifierBit) == 0)
        platform->postKey(code, false);
}

void EventPoster::noteHeld(HeldInput input)
{
    // Duplicates are not added, so a key pressed twice is released once.
    for (const auto& h : held)
        if (h.kind == input.kind && h.code == input.code)
            return;
    held.push_back(input);
}

void EventPoster::forgetHeld(HeldInput input)
{
    held.erase(std::remove_if(held.begin(), held.end(),
                              [&](const HeldInput& h)
                              { return h.kind == input.kind && h.code == input.code; }),
               held.end());
}

void EventPoster::postKey(int nativeCode, bool down, int modifiers)
{
    modifiers &= keyboardModifierMask;

    if (down)
    {
        // Modifiers go down before the key. For key 38 with shift and control (3), shift then
        // control are acquired, (38, 3) is recorded, and then 38 goes down.
        postModifierKeys(modifiers, true);
        if (modifiers != 0)
            keyModifiers.emplace_back(nativeCode, modifiers);
        platform->postKey(nativeCode, true);
        noteHeld({HeldInput::key, nativeCode});
        return;
    }

    platform->postKey(nativeCode, false);
    forgetHeld({HeldInput::key, nativeCode});

    // The modifiers pressed for this key come up after it.
    for (auto it = keyModifiers.begin(); it != keyModifiers.end();)
    {
        // Every entry for this key is released, so two presses with modifiers followed by one
        // key-up drop both sets of modifier holds.
        if (it->first == nativeCode)
        {
            const auto mods = it->second;
            it = keyModifiers.erase(it);
            postModifierKeys(mods, false);
        }
        else
        {
            ++it;
        }
    }
}

void EventPoster::postModifierKeys(int modifiers, bool down)
{
    for (const auto bit : modifierOrder)
    {
        if ((modifiers & bit) == 0)
            continue;
        if (down)
            acquireModifier(bit);
        else
            releaseModifier(bit);
    }
}

void EventPoster::postMouse(int type, int x, int y, int button, int deltaX, int deltaY,
                            int /*modifiers: pressed as keys by the caller*/)
{
    const juce::Point<int> position{x, y};

    switch (type)
    {
    case leftMouseDown:
    case rightMouseDown:
    case otherMouseDown:
    {
        // Left and right are buttons 0 and 1 whatever button says; the other types use button as
        // given.
        const auto b = type == leftMouseDown ? 0 : type == rightMouseDown ? 1 : button;
        platform->postButton(b, true, position);
        noteHeld({HeldInput::button, b});
        break;
    }
    case leftMouseUp:
    case rightMouseUp:
    case otherMouseUp:
    {
        const auto b = type == leftMouseUp ? 0 : type == rightMouseUp ? 1 : button;
        platform->postButton(b, false, position);
        forgetHeld({HeldInput::button, b});
        break;
    }
    case leftMouseDragged:
        // The drag button is passed along so the platform can treat the motion as a drag;
        // mouseMoved and unknown types pass -1.
        platform->postMotion(position, {deltaX, deltaY}, 0);
        break;
    case rightMouseDragged:
        platform->postMotion(position, {deltaX, deltaY}, 1);
        break;
    case otherMouseDragged:
        platform->postMotion(position, {deltaX, deltaY}, button);
        break;
    case mouseMoved:
    default:
        platform->postMotion(position, {deltaX, deltaY}, -1);
        break;
    }
}

bool EventPoster::postRelativeMotion(int deltaX, int deltaY, int dragButton)
{
    return platform->postRelativeMotion({deltaX, deltaY}, dragButton);
}

void EventPoster::postDoubleClick(int /*modifiers*/)
{
    const auto position = currentPointerLocation().toInt();
    // Two down-up pairs of button 0 at the current pointer position. Nothing is recorded as held,
    // because each press is released at once.
    for (int i = 0; i < 2; ++i)
    {
        platform->postButton(0, true, position);
        platform->postButton(0, false, position);
    }
}

void EventPoster::postScroll(int /*modifiers*/, int vertical, int horizontal)
{
    platform->postScroll(vertical, horizontal);
}

void EventPoster::postSystemDefinedKey(int keyType, bool down)
{
    platform->postSystemDefinedKey(keyType, down);
    if (down)
        noteHeld({HeldInput::systemKey, keyType});
    else
        forgetHeld({HeldInput::systemKey, keyType});
}

juce::StringArray EventPoster::commandForSystemAction(int index)
{
    switch (index)
    {
    case 0:
        return {"loginctl", "lock-session"};
    case 1:
        return {"systemctl", "suspend"};
    case 2:
    {
        // The session this program runs in; logind also understands "self".
        const auto id = juce::SystemStats::getEnvironmentVariable("XDG_SESSION_ID", {});
        // An empty or unusual XDG_SESSION_ID falls back to logind's "self".
        return {"loginctl", "terminate-session", isPlainSessionId(id) ? id : juce::String("self")};
    }
    case 3:
        return {"systemctl", "reboot"};
    case 4:
        return {"systemctl", "poweroff"};
    default:
        return {};
    }
}

int EventPoster::runSystemAction(int index)
{
    const auto command = commandForSystemAction(index);
    // An index with no command returns 0 and runs nothing.
    if (command.isEmpty())
        return 0;
    return platform->runCommand(command);
}

void EventPoster::toggleShowDesktop()
{
    platform->toggleShowDesktop();
}

void EventPoster::makeWindowTopmost(void* nativeHandle)
{
    platform->makeWindowTopmost(nativeHandle);
}

int EventPoster::getCapsLockKeyCode()
{
    return platform->getCapsLockKeyCode();
}

juce::Array<juce::Rectangle<int>> EventPoster::getDisplayAreas()
{
    return platform->getDisplayAreas();
}

void EventPoster::releaseEverything()
{
    const auto physical = platform->getPhysicalModifiers();
    // The work is done from a snapshot with both lists already cleared, so a later key-up finds no
    // recorded modifiers to release again.
    const auto toRelease = held;
    held.clear();
    keyModifiers.clear();

    // Released newest first, the reverse of pressing; buttons come up at the current pointer
    // location.
    for (auto it = toRelease.rbegin(); it != toRelease.rend(); ++it)
    {
        if (it->kind == HeldInput::button)
        {
            platform->postButton(it->code, false, currentPointerLocation().toInt());
            continue;
        }
        if (it->kind == HeldInput::systemKey)
        {
            platform->postSystemDefinedKey(it->code, false);
            continue;
        }

        // A key whose code belongs to a modifier the user was physically holding when the release
        // began is left down.
        bool physicallyHeldModifier = false;
        for (const auto bit : modifierOrder)
            if (platform->getModifierKeyCode(bit) == it->code && (physical & bit) != 0)
                physicallyHeldModifier = true;

        if (!physicallyHeldModifier)
            platform->postKey(it->code, false);
    }

    // All holder counts are reset, so the next acquire of any modifier presses it afresh.
    modifierHolders.fill(0);
    modifierPressedByUs.fill(false);
}

} // namespace korvana
