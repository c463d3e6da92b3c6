#pragma once

#include "app/TrayMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace korvana
{

/** The tray icon as today's Linux panels show one: a StatusNotifierItem on the
    session bus (the protocol of KDE Plasma, XFCE, Cinnamon, MATE, LXQt, Budgie and
    GNOME with the AppIndicator extension), with its menu exported over DBusMenu.

    The item owns the name org.kde.StatusNotifierItem-PID-N, serves the
    org.kde.StatusNotifierItem interface at /StatusNotifierItem and the menu at
    /MenuBar, and registers with the org.kde.StatusNotifierWatcher whenever one is
    on the bus (again after a panel restarts). It tells its listener whether a panel
    shows it, so that the caller can use another kind of icon meanwhile.

    The bus is served by a thread of its own named "Tray Bus" (sd-bus from
    libsystemd); the Listener is called on that thread, never on the message thread. */
class StatusNotifierItem
{
public:
    /** What happens on the bus; every call arrives on the "Tray Bus" thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** Whether a panel shows the item: a watcher took the registration and has
            a host. Reported once at start (false when there is no session bus or
            no watcher) and then at every change. */
        virtual void statusNotifierShownChanged(bool shown) = 0;
        /** A primary click (Activate); the position is in physical screen pixels,
            absent when the panel gave none. */
        virtual void statusNotifierActivated(std::optional<juce::Point<int>> position) = 0;
        /** The panel asks the item to show its menu itself (ContextMenu), which
            panels that do not read DBusMenu do. */
        virtual void statusNotifierContextMenu(std::optional<juce::Point<int>> position) = 0;
        /** The user chose a menu item (a TrayMenu item id). */
        virtual void statusNotifierMenuItemClicked(int itemId) = 0;
        /** The panel is about to open the menu; setMenuItems with fresh states is
            wanted soon. */
        virtual void statusNotifierMenuAboutToShow() = 0;
    };

    /** One icon size: ARGB32 pixels, not premultiplied, each in network byte order,
        as the protocol carries them. */
    struct Pixmap
    {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> argb;
    };

    /** What the panel shows. */
    struct Appearance
    {
        juce::String id;      ///< stable id of the application, e.g. "korvana"
        juce::String title;   ///< e.g. "Korvana"
        juce::String toolTip; ///< tooltip title
        std::vector<Pixmap> icons;
    };

    static constexpr const char* itemInterface = "org.kde.StatusNotifierItem";
    static constexpr const char* itemPath = "/StatusNotifierItem";
    static constexpr const char* watcherName = "org.kde.StatusNotifierWatcher";
    static constexpr const char* watcherPath = "/StatusNotifierWatcher";

    /** Connects to the session bus (DBUS_SESSION_BUS_ADDRESS) on the bus thread and
        registers; returns at once. */
    StatusNotifierItem(Listener& listener, Appearance appearance,
                       std::vector<TrayMenuItem> menuItems);

    /** Leaves the bus (the watcher drops the item) and joins the bus thread. */
    ~StatusNotifierItem();

    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    /** Hands fresh menu items to the bus thread, which tells the panel what changed.
        Any thread. */
    void setMenuItems(std::vector<TrayMenuItem> items);

    /** Changes the tooltip's title; the panel is told. Any thread. */
    void setToolTip(const juce::String& text);

    /** The bus name the item owns (set before the constructor returns). */
    juce::String getBusName() const { return busName; }

    /** An image as a protocol pixmap. */
    static Pixmap toPixmap(const juce::Image& image);

private:
    class BusLoop;

    juce::String busName;
    std::unique_ptr<BusLoop> loop;
};

} // namespace korvana
