#pragma once

namespace korvana::test
{

/** An XEmbed system tray as older panels run one: a panel window on the X display
    that owns the selection _NET_SYSTEM_TRAY_S<screen>, takes dock requests and
    docks the requesting icon window into itself. Xlib only (its macros clash with
    JUCE's names), on a display connection of its own. */
class FakeXEmbedTray
{
public:
    /** A panel at (x, y) whose icons are iconSize pixels square. */
    FakeXEmbedTray(int x, int y, int iconSize);
    ~FakeXEmbedTray();

    bool isRunning() const { return display != nullptr && panel != 0; }

    /** Handles the tray's pending events (the docked window's requests to move or
        resize itself are answered with the tray's place and size); when a dock
        request came, docks that window at the panel's left end and returns its id,
        otherwise 0. */
    unsigned long dockPendingRequest();

    /** The window docked last, or 0. */
    unsigned long getDockedWindow() const { return docked; }

private:
    void* display = nullptr;
    unsigned long panel = 0;
    unsigned long docked = 0;
    unsigned long opcodeAtom = 0;
    int iconSize = 0;
};

} // namespace korvana::test
