/*
 * Translates between the X keycodes that bindings store and the kernel's input event codes. It
 * also maps the program's modifier bits, system-defined key types and button numbers onto kernel
 * codes. An input with no mapping gives 0, which callers treat as nothing to post.
 */
#include "actions/platform/EvdevCodes.h"

#include <linux/input-event-codes.h>

namespace korvana::EvdevCodes
{

int keyForX11Keycode(int x11Keycode)
{
    // X keycode 9 becomes kernel key 1; anything at or below 8, or above highestKey plus 8, gives
    // 0.
    const auto key = x11Keycode - 8;
    return key >= 1 && key <= highestKey ? key : 0;
}

int x11KeycodeForKey(int evdevKey)
{
    // Not range checked: the offset is applied to whatever is passed.
    return evdevKey + 8;
}

int keyForModifier(int modifierBit)
{
    // Only a single bit maps; a combination such as 3 (shift and control) returns 0.
    switch (modifierBit)
    {
    case 1:
        return KEY_LEFTSHIFT;
    case 2:
        return KEY_LEFTCTRL;
    case 4:
        return KEY_LEFTALT;
    case 8:
        return KEY_LEFTMETA;
    default:
        return 0;
    }
}

int keyForSystemDefinedKeyType(int keyType)
{
    switch (keyType)
    {
    case 0:
        return KEY_VOLUMEUP;
    case 1:
        return KEY_VOLUMEDOWN;
    case 2:
        return KEY_BRIGHTNESSUP;
    case 3:
        return KEY_BRIGHTNESSDOWN;
    case 7:
        return KEY_MUTE;
    case 15:
        return KEY_SWITCHVIDEOMODE;
    case 16:
        return KEY_PLAYPAUSE;
    case 17:
        return KEY_NEXTSONG;
    case 18:
        return KEY_PREVIOUSSONG;
    case 19:
        return KEY_FASTFORWARD;
    case 20:
        return KEY_REWIND;
    case 21:
        return KEY_KBDILLUMUP;
    case 22:
        return KEY_KBDILLUMDOWN;
    case 23:
        return KEY_KBDILLUMTOGGLE;
    default:
        return 0;
    }
}

int buttonCode(int button)
{
    switch (button)
    {
    case 0:
        return BTN_LEFT;
    case 1:
        return BTN_RIGHT;
    case 2:
        return BTN_MIDDLE;
    default:
        return 0;
    }
}

} // namespace korvana::EvdevCodes
