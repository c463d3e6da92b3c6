#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace korvana
{

/** Sees that X events already read from JUCE's connection get handled.

    JUCE handles the events of its X connection when the connection's socket has
    something to read. A request that waits for the server's reply (JUCE's own focus
    and paint code makes such requests, and so does nativeWindowOrigin) reads
    whatever events came before the reply into Xlib's queue, and there they stay
    until something else arrives on the socket. On a quiet desktop that can be
    never: a dialog's keyboard focus or a window's exposure then goes unseen for
    good, and the window keeps the keyboard without a focused control, or shows
    what covered it.

    handleSoon() has what waits handled on the next turn of the message loop; each
    watched window's display-rate callback (which runs anyway while the window is on
    the screen) calls it, so a look costs no wake-up of its own. Message thread. */
class QueuedWindowEvents : private juce::ComponentPeer::VBlankListener
{
public:
    QueuedWindowEvents() = default;
    ~QueuedWindowEvents() override;

    /** Looks at this native window's queue on its display-rate callback, for as
        long as the window lasts (a window shown again has a new one: watch that). */
    void watch(juce::ComponentPeer& peer);

    /** Whether events wait in Xlib's queue; no request to the server. */
    static bool anyQueued();

    /** If events wait in Xlib's queue, has JUCE handle them soon. */
    static void handleSoon();

private:
    void onVBlank() override;

    /** Watched windows; some may be gone. */
    std::vector<juce::ComponentPeer*> peers;

    JUCE_DECLARE_NON_COPYABLE(QueuedWindowEvents)
};

} // namespace korvana
