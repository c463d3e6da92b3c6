/*
 * Builds the tray menu as a plain list of items, turns that list into a JUCE popup menu, and sends
 * a chosen id back to the host. The host overload of build() reads the window visibility and the
 * disabled state, then passes them to the overload that takes two flags. The same list can
 * therefore be compared with operator== or shown as a menu.
 */
#include "app/TrayMenu.h"

#include "app/SysTrayHost.h"

namespace korvana
{

bool TrayMenuItem::operator==(const TrayMenuItem& other) const
{
    // Every field counts, so a changed tick, label or shortcut makes two lists differ.
    return id == other.id && label == other.label && separator == other.separator &&
           checkable == other.checkable && ticked == other.ticked &&
           shortcutKey == other.shortcutKey;
}

std::vector<TrayMenuItem> TrayMenu::build(SysTrayHost& host)
{
    const bool visible = host.isMainWindowVisible();
    return build(visible, host.areActionsDisabled());
}

std::vector<TrayMenuItem> TrayMenu::build(bool mainWindowVisible, bool actionsDisabled)
{
    std::vector<TrayMenuItem> items;

    TrayMenuItem show;
    show.id = showConfigurationWindow;
    show.label = TRANS("Show Configuration Window");
    show.checkable = true;
    show.ticked = mainWindowVisible;
    show.shortcutKey = "w";
    items.push_back(show);

    TrayMenuItem disable;
    disable.id = disableActions;
    disable.label = TRANS("Disable Actions");
    disable.checkable = true;
    disable.ticked = actionsDisabled;
    items.push_back(disable);

    // A separator keeps id 0 and an empty label; only its flag matters.
    TrayMenuItem separator;
    separator.separator = true;
    items.push_back(separator);

    TrayMenuItem quitItem;
    quitItem.id = quit;
    quitItem.label = TRANS("Quit");
    quitItem.shortcutKey = "q";
    items.push_back(quitItem);

    return items;
}

juce::String TrayMenu::describeShortcut(const juce::String& key)
{
    // Only the key's first character is used, held with Ctrl: "w" gives the "Ctrl+W" kind of text.
    // An empty key shows no shortcut.
    return key.isEmpty()
               ? juce::String()
               : juce::KeyPress(key[0], juce::ModifierKeys::ctrlModifier, 0).getTextDescription();
}

juce::PopupMenu TrayMenu::toPopupMenu(const std::vector<TrayMenuItem>& items)
{
    juce::PopupMenu menu;
    for (const auto& item : items)
    {
        if (item.separator)
        {
            menu.addSeparator();
            continue;
        }

        juce::PopupMenu::Item entry(item.label);
        entry.itemID = item.id;
        // A tick shows only on a checkable item, so Quit never shows one.
        entry.isTicked = item.checkable && item.ticked;
        entry.shortcutKeyDescription = describeShortcut(item.shortcutKey);
        menu.addItem(std::move(entry));
    }
    return menu;
}

bool TrayMenu::perform(SysTrayHost& host, int itemId)
{
    switch (itemId)
    {
    case showConfigurationWindow:
        host.toggleMainWindow();
        return true;
    case disableActions:
        host.toggleActionsDisabled();
        return true;
    case quit:
        host.quit();
        return true;
    default:
        // A separator's id 0 and any id outside ItemId end here, and nothing is done.
        return false;
    }
}

} // namespace korvana
