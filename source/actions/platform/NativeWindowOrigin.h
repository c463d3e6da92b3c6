#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace korvana
{

/** Where a native window's top-left corner is on the screen, in physical pixels, as
    the window system has it now: after the window manager moved it into its frame,
    even where that move has not reached the program's own idea of the window yet.
    Nothing without an X connection or for a window that is gone. Message thread. */
std::optional<juce::Point<int>> nativeWindowOrigin(void* nativeHandle);

} // namespace korvana
