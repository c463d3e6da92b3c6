#pragma once

namespace korvana
{

/** The Linux input event codes (linux/input-event-codes.h) that the desktop portal
    and uinput take, and how the program's own key numbers map onto them.

    Bindings store X keycodes, which on every Linux desktop are the kernel's key
    codes plus 8 (the evdev keymap of X and of XWayland alike). */
namespace EvdevCodes
{
/** The kernel key code of an X keycode, or 0 when it has none (below 9 or beyond
    the kernel's range). */
int keyForX11Keycode(int x11Keycode);

/** The X keycode of a kernel key code. */
int x11KeycodeForKey(int evdevKey);

/** The kernel key of a modifier bit (shift 1, control 2, alt 4, command 8: the
    left-hand keys) or 0. */
int keyForModifier(int modifierBit);

constexpr int capsLockKey = 58;

/** The kernel key of a system-defined key type (0 sound up, 1 sound down, 2/3
    brightness, 7 mute, 15 display, 16 play, 17 next, 18 previous, 19 fast,
    20 rewind, 21-23 keyboard light), or 0 for none. */
int keyForSystemDefinedKeyType(int keyType);

/** BTN_LEFT, BTN_RIGHT, BTN_MIDDLE for button 0 left, 1 right, 2 middle; 0 otherwise. */
int buttonCode(int button);

constexpr int highestKey = 0x2ff;
} // namespace EvdevCodes

} // namespace korvana
