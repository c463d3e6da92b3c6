/*
 * Publishes the tray menu over sd-bus as a flat dbusmenu object. A root with id 0 has the items as
 * its children, and each item is known on the bus by its own id or, for a separator, by 1000 plus
 * its position. The static vtable routes each method call to a static handler that receives the
 * exporter as userdata, builds a reply from items and sends it; clicks go to the listener.
 * setItems() replaces the items, signals a new layout or changed ticks, and answers the
 * AboutToShow calls held back while the application refreshed. answerOverdue() answers the held
 * calls whose wait, reported by nextDeadline(), has run out.
 */
#include "app/DBusMenuExporter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <time.h>

namespace korvana
{
namespace
{
constexpr int separatorIdBase = 1000;
constexpr const char* unknownIdError = "com.canonical.dbusmenu.Error.UnknownId";

// Returns microseconds on the monotonic clock, which wall-clock changes cannot move: tv_sec 5 and
// tv_nsec 2500000 give 5002500.
uint64_t monotonicNowUsec()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint64_t)now.tv_sec * 1000000u + (uint64_t)now.tv_nsec / 1000u;
}

/** Reads an "as" argument; false when the message holds none. */
bool readStrings(sd_bus_message* message, std::vector<std::string>& strings)
{
    // sd-bus hands back a newly allocated string list; each string is copied, then each string and
    // the list itself are freed here.
    char** list = nullptr;
    if (sd_bus_message_read_strv(message, &list) < 0)
        return false;
    for (char** s = list; s != nullptr && *s != nullptr; ++s)
    {
        strings.emplace_back(*s);
        free(*s);
    }
    free(list);
    return true;
}

bool wanted(const std::vector<std::string>& names, const char* name)
{
    // An empty list of property names means every property is wanted.
    return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
}

/** The label with underscores doubled: a single one would mark a mnemonic. */
std::string busLabel(const juce::String& label)
{
    // For example, "Save_As" goes out as "Save__As" and is shown as Save_As.
    return label.replace("_", "__").toStdString();
}
} // namespace

// Each handler receives the exporter as userdata, which attach() supplies. The four properties are
// marked constant, so callers may cache them.
const sd_bus_vtable DBusMenuExporter::vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetLayout", "iias", "u(ia{sv}av)", &DBusMenuExporter::onGetLayout,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetGroupProperties", "aias", "a(ia{sv})",
                  &DBusMenuExporter::onGetGroupProperties, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetProperty", "is", "v", &DBusMenuExporter::onGetProperty,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Event", "isvu", "", &DBusMenuExporter::onEvent, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("EventGroup", "a(isvu)", "ai", &DBusMenuExporter::onEventGroup,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AboutToShow", "i", "b", &DBusMenuExporter::onAboutToShow,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AboutToShowGroup", "ai", "aiai", &DBusMenuExporter::onAboutToShowGroup,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("Version", "u", &DBusMenuExporter::getProperty, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("TextDirection", "s", &DBusMenuExporter::getProperty, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Status", "s", &DBusMenuExporter::getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconThemePath", "as", &DBusMenuExporter::getProperty, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_SIGNAL("ItemsPropertiesUpdated", "a(ia{sv})a(ias)", 0),
    SD_BUS_SIGNAL("LayoutUpdated", "ui", 0),
    SD_BUS_SIGNAL("ItemActivationRequested", "iu", 0),
    SD_BUS_VTABLE_END};

DBusMenuExporter::DBusMenuExporter(Listener& listenerToUse, std::vector<TrayMenuItem> initialItems)
    : listener(listenerToUse)
    , items(std::move(initialItems))
{
}

DBusMenuExporter::~DBusMenuExporter()
{
    detach();
}

void DBusMenuExporter::detach()
{
    // Waiting AboutToShow calls are answered with false so their callers get a reply and the held
    // message references are released.
    for (auto& pending : pendingAboutToShow)
        answerAboutToShow(pending, false);
    pendingAboutToShow.clear();
    // Dropping the slot removes the object from the bus. sd_bus_slot_unref returns null, which
    // clears slot.
    slot = sd_bus_slot_unref(slot);
    // With no bus, setItems() still stores the items but emits no signals.
    bus = nullptr;
}

bool DBusMenuExporter::attach(sd_bus* busToUse)
{
    bus = busToUse;
    // Registers objectPath under interfaceName with this exporter as userdata; returns false when
    // sd-bus refuses.
    return sd_bus_add_object_vtable(bus, &slot, objectPath, interfaceName, vtable, this) >= 0;
}

int DBusMenuExporter::busIdOf(size_t index) const
{
    // Separators carry no id of their own, so their position supplies one: a separator at index 3
    // is 1003.
    return items[index].separator ? separatorIdBase + (int)index : items[index].id;
}

int DBusMenuExporter::indexOfBusId(int busId) const
{
    // Zero is the root, not an item, and a negative id never names one, so both give -1. Other ids
    // are matched by a linear scan.
    if (busId <= 0)
        return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (busIdOf(i) == busId)
            return (int)i;
    return -1;
}

int DBusMenuExporter::appendProperties(sd_bus_message* m, int busId,
                                       const std::vector<std::string>& names) const
{
    // r holds the first failure: once it is negative, every later add is skipped and the error is
    // returned with the container left open.
    int r = sd_bus_message_open_container(m, 'a', "{sv}");
    const auto add = [&](const char* name, const char* type, auto value)
    {
        if (r < 0 || !wanted(names, name))
            return;
        r = sd_bus_message_append(m, "{sv}", name, type, value);
    };

    if (busId == 0)
    {
        // The root only states that its children form a submenu.
        add("children-display", "s", "submenu");
    }
    else if (const int index = indexOfBusId(busId); index >= 0)
    {
        const auto& item = items[(size_t)index];
        if (item.separator)
        {
            add("type", "s", "separator");
        }
        else
        {
            const auto label = busLabel(item.label);
            add("label", "s", label.c_str());
            // Every real item is reported as enabled and visible, since the item list holds no
            // state for either.
            add("enabled", "b", 1);
            add("visible", "b", 1);
            if (item.checkable)
            {
                add("toggle-type", "s", "checkmark");
                add("toggle-state", "i", item.ticked ? 1 : 0);
            }
            // The shortcut is an array holding one key combination of two names, Control and the
            // key: for example [["Control", "S"]]. The lambda cannot append this nested value, so
            // its guard is repeated here.
            if (item.shortcutKey.isNotEmpty() && wanted(names, "shortcut") && r >= 0)
            {
                const auto key = item.shortcutKey.toStdString();
                r = sd_bus_message_append(m, "{sv}", "shortcut", "aas", 1, 2, "Control",
                                          key.c_str());
            }
        }
    }

    return r < 0 ? r : sd_bus_message_close_container(m);
}

int DBusMenuExporter::appendLayout(sd_bus_message* m, int busId, int depth,
                                   const std::vector<std::string>& names) const
{
    // Writes (id, properties, children), where each child is a variant holding the same structure.
    int r = sd_bus_message_open_container(m, 'r', "ia{sv}av");
    if (r >= 0)
        r = sd_bus_message_append(m, "i", busId);
    if (r >= 0)
        r = appendProperties(m, busId, names);
    if (r >= 0)
        r = sd_bus_message_open_container(m, 'a', "v");

    // Only the root has children; depth 0 asks for none, -1 for all levels.
    if (busId == 0 && depth != 0)
        for (size_t i = 0; i < items.size() && r >= 0; ++i)
        {
            // Each child's depth is one less, while -1 stays -1: GetLayout(0, 1) lists the items
            // and goes no deeper, and items have no children anyway.
            r = sd_bus_message_open_container(m, 'v', "(ia{sv}av)");
            if (r >= 0)
                r = appendLayout(m, busIdOf(i), depth < 0 ? -1 : depth - 1, names);
            if (r >= 0)
                r = sd_bus_message_close_container(m);
        }

    // Closes the children array, then the structure opened at the start.
    if (r >= 0)
        r = sd_bus_message_close_container(m);
    return r < 0 ? r : sd_bus_message_close_container(m);
}

int DBusMenuExporter::onGetLayout(sd_bus_message* call, void* userData, sd_bus_error* error)
{
    auto& self = *static_cast<DBusMenuExporter*>(userData);
    int32_t parent = 0, depth = -1;
    std::vector<std::string> names;
    if (sd_bus_message_read(call, "ii", &parent, &depth) < 0 || !readStrings(call, names))
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "malformed GetLayout call");
    if (!self.isKnownId(parent))
        return sd_bus_error_set(error, unknownIdError, "no such menu item");

    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(call, &reply);
    if (r >= 0)
        r = sd_bus_message_append(reply, "u", self.revision);
    if (r >= 0)
        r = self.appendLayout(reply, parent, depth, names);
    if (r >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int DBusMenuExporter::onGetGroupProperties(sd_bus_message* call, void* userData,
                                           sd_bus_error* error)
{
    auto& self = *static_cast<DBusMenuExporter*>(userData);
    const void* idData = nullptr;
    size_t idBytes = 0;
    std::vector<std::string> names;
    // sd_bus_message_read_array points into the message itself. The ids are copied out in whole
    // int32 units so they are read aligned.
    if (sd_bus_message_read_array(call, 'i', &idData, &idBytes) < 0 || !readStrings(call, names))
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS,
                                "malformed GetGroupProperties call");

    std::vector<int32_t> ids(idBytes / sizeof(int32_t));
    if (!ids.empty())
        std::memcpy(ids.data(), idData, ids.size() * sizeof(int32_t));

    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(call, &reply);
    if (r >= 0)
        r = sd_bus_message_open_container(reply, 'a', "(ia{sv})");
    for (const auto id : ids)
    {
        // After a failure the loop keeps running but appends nothing, and the error is returned
        // below.
        if (r < 0 || !self.isKnownId(id))
            continue; // unknown ids are left out of the answer
        r = sd_bus_message_open_container(reply, 'r', "ia{sv}");
        if (r >= 0)
            r = sd_bus_message_append(reply, "i", id);
        if (r >= 0)
            r = self.appendProperties(reply, id, names);
        if (r >= 0)
            r = sd_bus_message_close_container(reply);
    }
    if (r >= 0)
        r = sd_bus_message_close_container(reply);
    if (r >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int DBusMenuExporter::onGetProperty(sd_bus_message* call, void* userData, sd_bus_error* error)
{
    auto& self = *static_cast<DBusMenuExporter*>(userData);
    int32_t id = 0;
    const char* name = nullptr;
    if (sd_bus_message_read(call, "is", &id, &name) < 0)
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "malformed GetProperty call");
    if (!self.isKnownId(id))
        return sd_bus_error_set(error, unknownIdError, "no such menu item");

    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(call, &reply);
    const auto index = self.indexOfBusId(id);
    // With no item index, only children-display is answered, as for the root in appendProperties.
    const TrayMenuItem* item = index >= 0 ? &self.items[(size_t)index] : nullptr;
    const std::string property(name);

    if (r >= 0)
    {
        // The branches mirror appendProperties, so a property read on its own matches the same
        // property inside a layout.
        if (item != nullptr && item->separator && property == "type")
            r = sd_bus_message_append(reply, "v", "s", "separator");
        else if (item == nullptr && property == "children-display")
            r = sd_bus_message_append(reply, "v", "s", "submenu");
        else if (item != nullptr && !item->separator && property == "label")
            r = sd_bus_message_append(reply, "v", "s", busLabel(item->label).c_str());
        else if (item != nullptr && !item->separator &&
                 (property == "enabled" || property == "visible"))
            r = sd_bus_message_append(reply, "v", "b", 1);
        else if (item != nullptr && item->checkable && property == "toggle-type")
            r = sd_bus_message_append(reply, "v", "s", "checkmark");
        else if (item != nullptr && item->checkable && property == "toggle-state")
            r = sd_bus_message_append(reply, "v", "i", item->ticked ? 1 : 0);
        else if (item != nullptr && item->shortcutKey.isNotEmpty() && property == "shortcut")
            r = sd_bus_message_append(reply, "v", "aas", 1, 2, "Control",
                                      item->shortcutKey.toRawUTF8());
        else
        {
            // A property the item lacks, such as toggle-state on a plain item, is refused, and the
            // unused reply is released first.
            sd_bus_message_unref(reply);
            return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "no such property");
        }
    }
    if (r >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

bool DBusMenuExporter::handleEvent(int busId, const char* eventId)
{
    const auto index = indexOfBusId(busId);
    // The root accepts events, but none of them reaches the listener, and separators are ignored
    // the same way. Only "clicked" is forwarded; any other event name is acknowledged and dropped.
    if (busId != 0 && index < 0)
        return false;
    if (index >= 0 && !items[(size_t)index].separator && std::strcmp(eventId, "clicked") == 0)
        listener.menuItemClicked(items[(size_t)index].id);
    return true;
}

int DBusMenuExporter::onEvent(sd_bus_message* call, void* userData, sd_bus_error* error)
{
    auto& self = *static_cast<DBusMenuExporter*>(userData);
    int32_t id = 0;
    const char* eventId = nullptr;
    if (sd_bus_message_read(call, "is", &id, &eventId) < 0)
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "malformed Event call");
    if (!self.handleEvent(id, eventId))
        return sd_bus_error_set(error, unknownIdError, "no such menu item");
    return sd_bus_reply_method_return(call, "");
}

int DBusMenuExporter::onEventGroup(sd_bus_message* call, void* userData, sd_bus_error* error)
{
    auto& self = *static_cast<DBusMenuExporter*>(userData);
    std::vector<int32_t> unknownIds;
    size_t eventCount = 0;

    int r = sd_bus_message_enter_container(call, 'a', "(isvu)");
    while (r >= 0)
    {
        // Entering returns 0 when the array has no more elements, which ends the loop with r at 0.
        r = sd_bus_message_enter_container(call, 'r', "isvu");
        if (r <= 0)
            break;
        int32_t id = 0;
        const char* eventId = nullptr;
        r = sd_bus_message_read(call, "is", &id, &eventId);
        // The event data and timestamp are skipped; only the id and the event name are used.
        if (r >= 0)
            r = sd_bus_message_skip(call, "vu");
        if (r >= 0)
            r = sd_bus_message_exit_container(call);
        if (r < 0)
            break;
        ++eventCount;
        if (!self.handleEvent(id, eventId))
            unknownIds.push_back(id);
    }
    if (r < 0 || sd_bus_message_exit_container(call) < 0)
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "malformed EventGroup call");
    // The call fails only when it held events and none of them named a known item. An empty group,
    // or a partly known one, gets the unknown ids back in the reply.
    if (eventCount > 0 && unknownIds.size() == eventCount)
        return sd_bus_error_set(error, unknownIdError, "no such menu items");

    sd_bus_message* reply = nullptr;
    r = sd_bus_message_new_method_return(call, &reply);
    if (r >= 0)
        r = sd_bus_message_append_array(reply, 'i', unknownIds.data(),
                                        unknownIds.size() * sizeof(int32_t));
    if (r >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int DBusMenuExporter::onAboutToShow(sd_bus_message* call, void* userData, sd_bus_error* error)
{
    auto& self = *static_cast<DBusMenuExporter*>(userData);
    int32_t id = 0;
    if (sd_bus_message_read(call, "i", &id) < 0)
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "malformed AboutToShow call");
    if (!self.isKnownId(id))
        return sd_bus_error_set(error, unknownIdError, "no such menu item");
    // Only opening the root asks for a refresh; for any other item the answer is at once that no
    // update is needed.
    if (id != 0)
        return sd_bus_reply_method_return(call, "b", 0);

    // The answer waits (without holding up the bus) until the application has
    // handed over fresh ticks, or until the wait runs out.
    if (self.pendingAboutToShow.empty())
    {
        // The first waiting call starts one refresh. Calls arriving while it runs join it without
        // asking the listener again.
        self.updatedWhileWaiting = false;
        self.listener.menuAboutToShow();
    }
    // The call is kept with an added reference and a deadline, and setItems() or answerOverdue()
    // replies to it later.
    self.pendingAboutToShow.push_back(
        {sd_bus_message_ref(call), monotonicNowUsec() + aboutToShowWaitUsec});
    // Returning a positive value without replying leaves the answer for later.
    return 1;
}

int DBusMenuExporter::onAboutToShowGroup(sd_bus_message* call, void* userData, sd_bus_error* error)
{
    auto& self = *static_cast<DBusMenuExporter*>(userData);
    const void* idData = nullptr;
    size_t idBytes = 0;
    if (sd_bus_message_read_array(call, 'i', &idData, &idBytes) < 0)
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS,
                                "malformed AboutToShowGroup call");

    std::vector<int32_t> ids(idBytes / sizeof(int32_t));
    if (!ids.empty())
        std::memcpy(ids.data(), idData, ids.size() * sizeof(int32_t));

    std::vector<int32_t> unknownIds;
    for (const auto id : ids)
        if (!self.isKnownId(id))
            unknownIds.push_back(id);

    // Item states are refreshed in the background; the panel hears of changes
    // through the update signals.
    self.listener.menuAboutToShow();

    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(call, &reply);
    // The first array, ids needing an update, is always empty; the second lists the unknown ids.
    if (r >= 0)
        r = sd_bus_message_append_array(reply, 'i', nullptr, 0);
    if (r >= 0)
        r = sd_bus_message_append_array(reply, 'i', unknownIds.data(),
                                        unknownIds.size() * sizeof(int32_t));
    if (r >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int DBusMenuExporter::getProperty(sd_bus*, const char*, const char*, const char* property,
                                  sd_bus_message* reply, void*, sd_bus_error*)
{
    const std::string name(property);
    // Version 3 of the menu protocol, left-to-right text and a normal status are fixed answers.
    if (name == "Version")
        return sd_bus_message_append(reply, "u", 3u);
    if (name == "TextDirection")
        return sd_bus_message_append(reply, "s", "ltr");
    if (name == "Status")
        return sd_bus_message_append(reply, "s", "normal");
    // A null list appends an empty string array.
    return sd_bus_message_append_strv(reply, nullptr); // IconThemePath: none
}

void DBusMenuExporter::setItems(std::vector<TrayMenuItem> newItems)
{
    // A change in count is a new layout. Otherwise each pair is compared after setting the new
    // item's tick to the old one, so any difference except the tick also counts as a layout
    // change.
    bool layoutChanged = newItems.size() != items.size();
    std::vector<size_t> tickChanged;
    for (size_t i = 0; !layoutChanged && i < items.size(); ++i)
    {
        auto withoutTick = newItems[i];
        withoutTick.ticked = items[i].ticked;
        if (withoutTick != items[i])
            layoutChanged = true;
        else if (newItems[i].ticked != items[i].ticked)
            tickChanged.push_back(i);
    }

    items = std::move(newItems);

    // A new layout bumps the revision and names the root as changed, so callers fetch the whole
    // menu again.
    if (bus != nullptr && layoutChanged)
    {
        ++revision;
        sd_bus_emit_signal(bus, objectPath, interfaceName, "LayoutUpdated", "ui", revision, 0);
    }
    else if (bus != nullptr && !tickChanged.empty())
    {
        // Tick changes alone go out as updated properties. For items [A ticked, separator, B]
        // becoming [A unticked, separator, B], the signal holds (A's id, {"toggle-state": 0})
        // followed by an empty list of removed properties.
        sd_bus_message* signal = nullptr;
        int r = sd_bus_message_new_signal(bus, &signal, objectPath, interfaceName,
                                          "ItemsPropertiesUpdated");
        if (r >= 0)
            r = sd_bus_message_open_container(signal, 'a', "(ia{sv})");
        for (const auto index : tickChanged)
            if (r >= 0)
                r = sd_bus_message_append(signal, "(ia{sv})", busIdOf(index), 1, "toggle-state",
                                          "i", items[index].ticked ? 1 : 0);
        if (r >= 0)
            r = sd_bus_message_close_container(signal);
        if (r >= 0)
            r = sd_bus_message_append(signal, "a(ias)", 0);
        if (r >= 0)
            sd_bus_send(bus, signal, nullptr);
        sd_bus_message_unref(signal);
    }

    // The flag stays set across calls until a new wait begins, so a waiting AboutToShow learns of
    // a change made earlier in the same wait. Every waiting call is answered now, even when
    // nothing changed.
    updatedWhileWaiting = updatedWhileWaiting || layoutChanged || !tickChanged.empty();
    for (auto& pending : pendingAboutToShow)
        answerAboutToShow(pending, updatedWhileWaiting);
    pendingAboutToShow.clear();
}

uint64_t DBusMenuExporter::nextDeadline() const
{
    // UINT64_MAX means nothing is waiting; otherwise this is the earliest deadline, on the
    // monotonicNowUsec() clock.
    uint64_t deadline = UINT64_MAX;
    for (const auto& pending : pendingAboutToShow)
        deadline = std::min(deadline, pending.deadline);
    return deadline;
}

void DBusMenuExporter::answerOverdue(uint64_t nowUsec)
{
    // Both passes use the same nowUsec, so the calls answered are exactly the ones removed.
    const auto overdue = [nowUsec](const PendingAboutToShow& p) { return p.deadline <= nowUsec; };
    for (auto& pending : pendingAboutToShow)
        if (overdue(pending))
            answerAboutToShow(pending, false);
    pendingAboutToShow.erase(
        std::remove_if(pendingAboutToShow.begin(), pendingAboutToShow.end(), overdue),
        pendingAboutToShow.end());
}

void DBusMenuExporter::answerAboutToShow(PendingAboutToShow& pending, bool needUpdate)
{
    // The reply is false when the wait ran out or the exporter detached, and otherwise says
    // whether the items changed. Dropping the reference taken in onAboutToShow and clearing call
    // marks the entry as answered.
    sd_bus_reply_method_return(pending.call, "b", needUpdate ? 1 : 0);
    sd_bus_message_unref(pending.call);
    pending.call = nullptr;
}

} // namespace korvana
