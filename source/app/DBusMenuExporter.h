#pragma once

#include "app/TrayMenu.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <vector>

namespace korvana
{

/** The tray menu exported on the session bus with the DBusMenu protocol
    (interface com.canonical.dbusmenu), which the desktop's panel reads to show the
    menu of a StatusNotifierItem. The menu is flat: a root item whose children are
    the tray menu's items.

    Lives entirely on the bus thread of its StatusNotifierItem: every call,
    including the callbacks, happens there. */
class DBusMenuExporter
{
public:
    /** What the exporter reports; called on the bus thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The user chose the item with this TrayMenu id. */
        virtual void menuItemClicked(int itemId) = 0;
        /** The panel is about to open the menu: fresh item states are wanted soon
            (through setItems). */
        virtual void menuAboutToShow() = 0;
    };

    static constexpr const char* interfaceName = "com.canonical.dbusmenu";
    static constexpr const char* objectPath = "/MenuBar";

    /** How long an AboutToShow call waits for fresh item states before it is
        answered with what the exporter has. */
    static constexpr uint64_t aboutToShowWaitUsec = 150 * 1000;

    DBusMenuExporter(Listener& listener, std::vector<TrayMenuItem> initialItems);
    ~DBusMenuExporter();

    DBusMenuExporter(const DBusMenuExporter&) = delete;
    DBusMenuExporter& operator=(const DBusMenuExporter&) = delete;

    /** Adds the object to the bus; false on failure. */
    bool attach(sd_bus* bus);

    /** Answers every waiting call and removes the object from the bus. */
    void detach();

    /** Replaces the items, tells the panel what changed (LayoutUpdated when the
        structure or texts changed, ItemsPropertiesUpdated when only ticks did) and
        answers the AboutToShow calls waiting for them. */
    void setItems(std::vector<TrayMenuItem> newItems);

    /** The CLOCK_MONOTONIC time in microseconds by which a waiting AboutToShow call
        must be answered, or UINT64_MAX when none waits. */
    uint64_t nextDeadline() const;

    /** Answers the waiting AboutToShow calls whose time is up. */
    void answerOverdue(uint64_t nowUsec);

    /** The layout revision, raised whenever LayoutUpdated is emitted. */
    uint32_t getRevision() const { return revision; }

private:
    struct PendingAboutToShow
    {
        sd_bus_message* call = nullptr;
        uint64_t deadline = 0;
    };

    static const sd_bus_vtable vtable[];

    static int onGetLayout(sd_bus_message* call, void* userData, sd_bus_error* error);
    static int onGetGroupProperties(sd_bus_message* call, void* userData, sd_bus_error* error);
    static int onGetProperty(sd_bus_message* call, void* userData, sd_bus_error* error);
    static int onEvent(sd_bus_message* call, void* userData, sd_bus_error* error);
    static int onEventGroup(sd_bus_message* call, void* userData, sd_bus_error* error);
    static int onAboutToShow(sd_bus_message* call, void* userData, sd_bus_error* error);
    static int onAboutToShowGroup(sd_bus_message* call, void* userData, sd_bus_error* error);
    static int getProperty(sd_bus* bus, const char* path, const char* interface,
                           const char* property, sd_bus_message* reply, void* userData,
                           sd_bus_error* error);

    /** The bus id of the item at index (its TrayMenu id; separators get their own). */
    int busIdOf(size_t index) const;
    /** The index of the item with this bus id, or -1; the root (0) is not an item. */
    int indexOfBusId(int busId) const;
    bool isKnownId(int busId) const { return busId == 0 || indexOfBusId(busId) >= 0; }

    /** Appends an a{sv} of the item's properties (all when names is empty). */
    int appendProperties(sd_bus_message* message, int busId,
                         const std::vector<std::string>& names) const;
    int appendLayout(sd_bus_message* message, int busId, int depth,
                     const std::vector<std::string>& names) const;
    /** Reacts to an event; false when busId names no item. */
    bool handleEvent(int busId, const char* eventId);
    void answerAboutToShow(PendingAboutToShow& pending, bool needUpdate);

    Listener& listener;
    std::vector<TrayMenuItem> items;
    sd_bus* bus = nullptr;
    sd_bus_slot* slot = nullptr;
    uint32_t revision = 1;
    std::vector<PendingAboutToShow> pendingAboutToShow;
    bool updatedWhileWaiting = false;
};

} // namespace korvana
