#pragma once

#include "app/StatusNotifierItem.h"
#include "app/TrayMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace korvana
{

class SysTrayHost;
class XEmbedTrayIcon;

/** Korvana's icon in the desktop's panel, from start to quit, with the tooltip
    "Korvana". A left click (Activate) shows the configuration window; the menu
    offers "Show Configuration Window" (ticked while the window is visible),
    "Disable Actions" (ticked while actions are disabled) and "Quit".

    The icon is a StatusNotifierItem on the session bus whenever a panel shows one;
    otherwise, and while no panel does, the XEmbed icon docked into the X display's
    system tray. While neither a panel nor a system tray is there (a session
    starting up), the tray waits for one and shows itself when it comes.

    The menu the panel reads follows the host: the host calls hostChanged() whenever
    the window shows or hides or actions are switched, the panel's AboutToShow asks
    afresh, and for a few seconds after the tray starts and after each use of the
    icon the tray also looks for itself (the host may apply a choice later). Nothing
    ticks while the icon sits unused in a panel; with no panel showing the item, the
    tray looks for a system tray every two seconds.

    Message thread, apart from the bus thread inside StatusNotifierItem, which
    reaches the application only through messages. The host is called on the
    message thread only, never from the constructor. */
class SysTray final : public juce::ChangeBroadcaster,
                      private juce::MessageListener,
                      private juce::Timer,
                      private juce::ComponentListener,
                      private StatusNotifierItem::Listener
{
public:
    enum class Kind
    {
        none,               ///< nothing on screen yet (or no panel nor tray)
        statusNotifierItem, ///< a panel shows the bus item
        xembed              ///< the XEmbed icon is docked in the system tray
    };

    /** Creates the icon at once (it appears as soon as the bus or the system tray
        answers). */
    explicit SysTray(SysTrayHost& host);
    ~SysTray() override;

    /** Where the icon is on the screen, when known: the docked XEmbed icon's
        bounds, or, for the bus item, a square around the position of the last
        Activate or ContextMenu call (reaching across the panel when the position
        lies outside the work area). A change message is sent whenever this
        changes. */
    std::optional<juce::Rectangle<int>> getIconScreenBounds() const;

    /** The icon's tooltip ("Korvana" until changed), on either kind of icon. */
    void setToolTip(const juce::String& text);
    const juce::String& getToolTip() const noexcept { return toolTip; }

    /** What the menu shows (the window's visibility, actions disabled) may have
        changed: the exported menu follows at once. Message thread. */
    void hostChanged();

    /** Whether the tray wakes up by itself now (tests). */
    bool isTicking() const { return isTimerRunning(); }

    /** How long the tray keeps looking at the host by itself after a start or a use
        of the icon. */
    static constexpr int settleMs = 2000;

    /** Which kind of icon is in use. */
    Kind getKind() const { return kind; }

    /** The bus name of the StatusNotifierItem (whether or not a panel shows it). */
    juce::String getBusName() const;

    /** Pops up the tray menu at the icon (or at a screen position, in logical
        pixels), as a right click does. */
    void showMenu(std::optional<juce::Point<int>> position = std::nullopt);

    /** The menu on screen while one is open (for tests and diagnostics). */
    bool isMenuShowing() const { return menuShowing; }

    /** The XEmbed icon while it is in use. */
    XEmbedTrayIcon* getXEmbedIcon() const { return xembedIcon.get(); }

    /** How often the tray looks for a newly started system tray while it has no
        icon on screen. */
    static constexpr int trayManagerPollMs = 2000;

private:
    void handleMessage(const juce::Message& message) override;
    void timerCallback() override;

    void componentMovedOrResized(juce::Component&, bool, bool) override { updateIconBounds(); }
    void componentVisibilityChanged(juce::Component&) override { updateIconBounds(); }
    void componentParentHierarchyChanged(juce::Component&) override { updateIconBounds(); }

    void statusNotifierShownChanged(bool shown) override;
    void statusNotifierActivated(std::optional<juce::Point<int>> position) override;
    void statusNotifierContextMenu(std::optional<juce::Point<int>> position) override;
    void statusNotifierMenuItemClicked(int itemId) override;
    void statusNotifierMenuAboutToShow() override;

    void useStatusNotifierItem();
    void useXEmbed();
    void checkTrayManager();
    void createXEmbedIcon(unsigned long trayManager);
    void removeXEmbedIcon();
    void refreshExportedMenu();
    /** Looks at the host by itself for a while (settleMs). */
    void settle();
    /** Runs the timer as fast as settling or the tray check needs, or stops it. */
    void scheduleTicks();
    void rememberPanelPosition(std::optional<juce::Point<int>> physicalPosition);
    void setIconBounds(std::optional<juce::Rectangle<int>> bounds);
    void updateIconBounds();

    /** A square around a point of the panel, stretched across the panel's width
        when the point lies outside the work area of its display. */
    static juce::Rectangle<int> iconAreaAround(juce::Point<int> logicalPosition);

    SysTrayHost& host;
    Kind kind = Kind::none;
    bool panelShowsItem = false;
    bool menuShowing = false;
    unsigned long dockedTrayManager = 0;
    int settleTicksLeft = 0;
    juce::uint32 nextTrayCheckMs = 0; // millisecond counter; 0: at the next tick
    std::optional<juce::Rectangle<int>> iconBounds;
    std::optional<std::vector<TrayMenuItem>> exportedItems;
    std::unique_ptr<XEmbedTrayIcon> xembedIcon;
    juce::String toolTip{"Korvana"};
    std::unique_ptr<StatusNotifierItem> statusNotifierItem;

    JUCE_DECLARE_NON_COPYABLE(SysTray)
};

} // namespace korvana
