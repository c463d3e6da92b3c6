#pragma once

#include "document/ActionKind.h"

namespace korvana
{

/** How the executor treats each kind of action: what it holds, what it gathers
    and what it fires once. A new action kind gets its behaviour here. */
enum class ActionBehaviour
{
    nothing, // none, the legacy kinds, unknown numbers; switchMode and sleepWake
             // are handled before the table
    heldKey, // key, caps lock, media and system keys, held in activeConfigs
    click,   // a mouse button
    doubleClick,
    move,   // pending pointer motion
    scroll, // pending scroll motion
    reposition,
    volume,        // volume keys that repeat while held
    modifiersOnly, // modifier keys only
    oneShot        // launching a file and the system operations
};

/** The behaviour of a kind; nothing for a number outside the list, read from a
    file. */
ActionBehaviour behaviourOf(ActionKind kind) noexcept;

/** The media index of a media or volume action: 0 play ... 6 volume up. */
int mediaIndexOf(ActionKind kind) noexcept;

/** The button of a click action: 0 left, 1 right, 2 middle. */
int buttonFor(ActionKind kind) noexcept;

} // namespace korvana
