#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace korvana
{

class SysTrayHost;

/** One entry of the tray menu, as both the popup menu and the menu exported over
    the session bus show it. */
struct TrayMenuItem
{
    int id = 0;         ///< one of TrayMenu's item ids; 0 for a separator
    juce::String label; ///< translated text; empty for a separator
    bool separator = false;
    bool checkable = false; ///< shows a tick box
    bool ticked = false;
    juce::String shortcutKey; ///< lower-case key pressed with Ctrl, or empty

    bool operator==(const TrayMenuItem& other) const;
    bool operator!=(const TrayMenuItem& other) const { return !(*this == other); }
};

/** The tray menu: "Show Configuration Window" (Ctrl+W, ticked while the main
    window is visible), "Disable Actions" (ticked while actions are disabled), a
    separator and "Quit" (Ctrl+Q). Built anew from the application's state each
    time it is needed. Message thread. */
class TrayMenu
{
public:
    enum ItemId
    {
        showConfigurationWindow = 1,
        disableActions = 2,
        quit = 3
    };

    /** The items in menu order, with the host's present state. */
    static std::vector<TrayMenuItem> build(SysTrayHost& host);

    /** The items in menu order with the given ticks. */
    static std::vector<TrayMenuItem> build(bool mainWindowVisible, bool actionsDisabled);

    /** The items as a JUCE popup menu whose item ids are the ItemIds. */
    static juce::PopupMenu toPopupMenu(const std::vector<TrayMenuItem>& items);

    /** Performs the item with the given id on the host; false for an unknown id. */
    static bool perform(SysTrayHost& host, int itemId);

    /** The shortcut as shown beside an item, for example "Ctrl+W". */
    static juce::String describeShortcut(const juce::String& key);
};

} // namespace korvana
