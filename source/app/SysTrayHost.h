#pragma once

namespace korvana
{

/** What the tray icon asks of the application. Every call is made on the message
    thread, and never while the tray is being constructed. */
class SysTrayHost
{
public:
    virtual ~SysTrayHost() = default;

    /** Left click / Activate: show the main window, raise it and give it focus. */
    virtual void showMainWindow() = 0;

    /** The menu's "Show Configuration Window": hide the window when it is visible,
        show it otherwise. */
    virtual void toggleMainWindow() = 0;

    /** Whether the main window is visible (the tick of "Show Configuration Window"). */
    virtual bool isMainWindowVisible() = 0;

    /** The menu's "Disable Actions": toggle the executor's disabled state and
        refresh what depends on it. */
    virtual void toggleActionsDisabled() = 0;

    /** Whether actions are disabled (the tick of "Disable Actions"). */
    virtual bool areActionsDisabled() = 0;

    /** The menu's "Quit": ask the application to quit as the quit command does. */
    virtual void quit() = 0;
};

} // namespace korvana
