#pragma once

namespace korvana
{

/** Sends JUCE's buffered requests to the X server now. JUCE maps and unmaps a
    window without flushing its connection, so a window hidden or shown again
    would change on the screen only whenever something else happens to flush it.
    Message thread. Does nothing without an X connection. */
void flushWindowSystem();

} // namespace korvana
