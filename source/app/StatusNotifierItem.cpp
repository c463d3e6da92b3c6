/*
 * Publishes the program as a tray item on the user's session bus. The public object holds only a
 * bus name unique to the process and instance, and forwards tooltip and menu changes to BusLoop.
 * BusLoop is a thread that owns the sd-bus connection, the exported item object and the menu
 * exporter. It registers the item with the watcher, answers property reads and Activate or
 * ContextMenu calls, and tells the listener, on that thread, whenever a panel starts or stops
 * showing the item. Other threads hand it new menu items and tooltip text under a mutex, then wake
 * it through an eventfd.
 */
#include "app/StatusNotifierItem.h"

#include "app/DBusMenuExporter.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

namespace korvana
{
namespace
{
// Microseconds on the monotonic clock, the clock and unit of sd_bus_get_timeout's absolute
// deadline, so waitForWork can compare both deadlines with it directly.
uint64_t monotonicNowUsec()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint64_t)now.tv_sec * 1000000u + (uint64_t)now.tv_nsec / 1000u;
}

// A genuine click at exactly the top-left corner of the screen is also read as having no position.
std::optional<juce::Point<int>> positionOf(int32_t x, int32_t y)
{
    // Panels that do not know where the icon is send 0, 0.
    if (x == 0 && y == 0)
        return std::nullopt;
    return juce::Point<int>(x, y);
}

// Keeps two items in one process from asking for the same bus name. The constructor
// pre-increments, so with pid 1234 the first name is org.kde.StatusNotifierItem-1234-1.
std::atomic<int> instanceCount{0};
} // namespace

/** The bus thread with everything it owns. Only the pending menu and the wake-up
    descriptor are shared with other threads. */
class StatusNotifierItem::BusLoop final : public juce::Thread, private DBusMenuExporter::Listener
{
public:
    // title, id and toolTip are read from appearance after it has been moved in; this works only
    // because appearance is declared before them. If eventfd fails, wakeFd is negative, wake does
    // nothing, and run reports not shown and stops.
    BusLoop(StatusNotifierItem::Listener& listenerToUse, std::string name, Appearance look,
            std::vector<TrayMenuItem> items)
        : juce::Thread("Tray Bus")
        , listener(listenerToUse)
        , busName(std::move(name))
        , appearance(std::move(look))
        , menu(*this, std::move(items))
        , title(appearance.title.toStdString())
        , id(appearance.id.toStdString())
        , toolTip(appearance.toolTip.toStdString())
        , wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
    }

    // The order matters. The exit flag is set first; the wake-up then makes a thread blocked in
    // poll return and see the flag; stopThread waits up to five seconds. The descriptor is closed
    // only once the thread is done with it.
    ~BusLoop() override
    {
        signalThreadShouldExit();
        wake();
        stopThread(5000);
        if (wakeFd >= 0)
            close(wakeFd);
    }

    // Only the newest list is kept: a second call before the thread runs replaces the first, and
    // the thread applies it at the top of its next loop turn.
    void setMenuItems(std::vector<TrayMenuItem> items)
    {
        {
            const std::lock_guard<std::mutex> guard(pendingLock);
            pendingItems = std::move(items);
        }
        wake();
    }

    void setToolTip(const juce::String& text)
    {
        {
            const std::lock_guard<std::mutex> guard(pendingLock);
            pendingToolTip = text.toStdString();
        }
        wake();
    }

private:
    static const sd_bus_vtable itemVtable[];

    // Adds one to the eventfd counter, so several wakes before the thread reads all collapse into
    // a single read.
    void wake()
    {
        if (wakeFd < 0)
            return;
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeFd, &one, sizeof(one));
    }

    // Only changes reach the listener. The first report always goes out, because reportedShown
    // starts empty.
    void report(bool shown)
    {
        if (reportedShown == shown)
            return;
        reportedShown = shown;
        listener.statusNotifierShownChanged(shown);
    }

    // Even when setup fails, the listener learns the item is not shown, and tearDown releases
    // whatever was made. Each turn applies pending changes, answers overdue menu requests, drains
    // the bus and then sleeps. A negative sd_bus_process result or a poll failure ends the loop.
    void run() override
    {
        if (wakeFd < 0 || sd_bus_open_user(&bus) < 0 || !setUp())
        {
            report(false);
            tearDown();
            return;
        }

        registerWithWatcher();

        while (!threadShouldExit())
        {
            applyPendingItems();
            menu.answerOverdue(monotonicNowUsec());

            int r = 0;
            // sd_bus_process handles at most one message per call and returns a positive value
            // while more may follow, so it is called until it returns zero.
            while ((r = sd_bus_process(bus, nullptr)) > 0 && !threadShouldExit())
            {
            }
            if (r < 0)
                break; // the bus went away

            if (!waitForWork())
                break;
        }

        report(false);
        tearDown();
    }

    // The item object, the menu and the bus name come first, then the watcher matches. Any failure
    // returns false to run, which tears down whatever was already added.
    bool setUp()
    {
        if (sd_bus_add_object_vtable(bus, &itemSlot, itemPath, itemInterface, itemVtable, this) <
                0 ||
            !menu.attach(bus) || sd_bus_request_name(bus, busName.c_str(), 0) < 0)
            return false;

        // arg0 limits NameOwnerChanged to the watcher's name, so owner changes of other names are
        // not delivered.
        const auto ownerRule = std::string("type='signal',sender='org.freedesktop.DBus',"
                                           "path='/org/freedesktop/DBus',"
                                           "interface='org.freedesktop.DBus',"
                                           "member='NameOwnerChanged',arg0='") +
                               watcherName + "'";
        const auto hostRule = std::string("type='signal',interface='") + watcherName +
                              "',member='StatusNotifierHostRegistered'";
        return sd_bus_add_match(bus, &ownerMatch, ownerRule.c_str(),
                                &BusLoop::onWatcherOwnerChanged, this) >= 0 &&
               sd_bus_add_match(bus, &hostMatch, hostRule.c_str(), &BusLoop::onHostRegistered,
                                this) >= 0;
    }

    // Releasing the slots removes the object, the matches and any pending call before the
    // connection closes. Null slots are accepted, so a partial setUp is torn down the same way.
    // Flushing sends queued messages before the bus is freed.
    void tearDown()
    {
        sd_bus_slot_unref(callSlot);
        sd_bus_slot_unref(hostMatch);
        sd_bus_slot_unref(ownerMatch);
        sd_bus_slot_unref(itemSlot);
        callSlot = hostMatch = ownerMatch = itemSlot = nullptr;
        menu.detach();
        if (bus != nullptr)
            bus = sd_bus_flush_close_unref(bus);
    }

    /** Waits for the bus, a wake-up or the next deadline; false on a poll failure. */
    bool waitForWork()
    {
        // Both sources use UINT64_MAX for no deadline, and the earlier of the two sets the poll
        // timeout.
        uint64_t deadline = menu.nextDeadline();
        uint64_t busTimeout = UINT64_MAX;
        if (sd_bus_get_timeout(bus, &busTimeout) >= 0)
            deadline = std::min(deadline, busTimeout);

        int timeoutMs = -1;
        if (deadline != UINT64_MAX)
        {
            const auto now = monotonicNowUsec();
            // Rounds up to whole milliseconds so poll does not return just before the deadline,
            // and caps the wait at a minute. A deadline 1500 us away gives 2 ms; one already past
            // gives 0.
            timeoutMs =
                deadline <= now ? 0 : (int)std::min<uint64_t>((deadline - now + 999) / 1000, 60000);
        }

        pollfd fds[2] = {};
        fds[0].fd = sd_bus_get_fd(bus);
        fds[0].events = (short)sd_bus_get_events(bus);
        fds[1].fd = wakeFd;
        fds[1].events = POLLIN;

        // An interrupted poll counts as an ordinary wake-up, and the loop simply goes round again.
        const int r = poll(fds, 2, timeoutMs);
        if (r < 0 && errno != EINTR)
            return false;

        // Reading resets the eventfd counter to zero, however many wakes were written. Without
        // this read the descriptor would stay readable and poll would return at once every time.
        if (r > 0 && (fds[1].revents & POLLIN) != 0)
        {
            uint64_t count = 0;
            [[maybe_unused]] const auto got = read(wakeFd, &count, sizeof(count));
        }
        return true;
    }

    // The lock is held only to swap the pending values out, so rebuilding the menu and emitting
    // the signal never block callers of setMenuItems or setToolTip.
    void applyPendingItems()
    {
        std::optional<std::vector<TrayMenuItem>> items;
        {
            const std::lock_guard<std::mutex> guard(pendingLock);
            items.swap(pendingItems);
        }
        if (items)
            menu.setItems(std::move(*items));

        std::optional<std::string> text;
        {
            const std::lock_guard<std::mutex> guard(pendingLock);
            text.swap(pendingToolTip);
        }
        // Unchanged text sends nothing. The signal carries no data; the new text is served from
        // toolTip when the ToolTip property is next read.
        if (text && *text != toolTip)
        {
            toolTip = *text;
            if (bus != nullptr)
                sd_bus_emit_signal(bus, itemPath, itemInterface, "NewToolTip", "");
        }
    }

    //==============================================================================
    // Registration with the watcher

    void registerWithWatcher()
    {
        // Drops any call still waiting, so only the newest registration's reply reaches
        // onRegistered. A call that cannot even be sent is reported as not shown.
        sd_bus_slot_unref(callSlot);
        callSlot = nullptr;
        if (sd_bus_call_method_async(bus, &callSlot, watcherName, watcherPath, watcherName,
                                     "RegisterStatusNotifierItem", &BusLoop::onRegistered, this,
                                     "s", busName.c_str()) < 0)
            report(false);
    }

    // The registration and host query share callSlot. It is released first, because this reply is
    // the one it was waiting for.
    static int onRegistered(sd_bus_message* reply, void* userData, sd_bus_error*)
    {
        auto& self = *static_cast<BusLoop*>(userData);
        sd_bus_slot_unref(self.callSlot);
        self.callSlot = nullptr;

        if (sd_bus_message_is_method_error(reply, nullptr))
        {
            self.registered = false;
            self.report(false);
            return 0;
        }

        // If the host query cannot be sent, the item is reported shown, the same benefit of the
        // doubt onHostAnswer gives.
        self.registered = true;
        // A watcher without a host (a panel that draws the items) shows nothing.
        if (sd_bus_call_method_async(self.bus, &self.callSlot, watcherName, watcherPath,
                                     "org.freedesktop.DBus.Properties", "Get",
                                     &BusLoop::onHostAnswer, &self, "ss", watcherName,
                                     "IsStatusNotifierHostRegistered") < 0)
            self.report(true);
        return 0;
    }

    static int onHostAnswer(sd_bus_message* reply, void* userData, sd_bus_error*)
    {
        auto& self = *static_cast<BusLoop*>(userData);
        sd_bus_slot_unref(self.callSlot);
        self.callSlot = nullptr;

        int hostRegistered = 1; // a watcher that cannot say is trusted to have one
        // The property comes wrapped in a variant holding a boolean, hence "v" then "b". A read
        // failure keeps the trusting default.
        if (!sd_bus_message_is_method_error(reply, nullptr))
            if (sd_bus_message_read(reply, "v", "b", &hostRegistered) < 0)
                hostRegistered = 1;
        self.report(hostRegistered != 0);
        return 0;
    }

    static int onWatcherOwnerChanged(sd_bus_message* signal, void* userData, sd_bus_error*)
    {
        auto& self = *static_cast<BusLoop*>(userData);
        const char* name = nullptr;
        const char* oldOwner = nullptr;
        const char* newOwner = nullptr;
        if (sd_bus_message_read(signal, "sss", &name, &oldOwner, &newOwner) < 0)
            return 0;

        // An empty new owner means the watcher has gone: nothing shows the item until a new
        // watcher appears and registration runs again.
        if (newOwner != nullptr && newOwner[0] != '\0')
        {
            self.registerWithWatcher(); // a (re)started watcher knows nothing of us
        }
        else
        {
            self.registered = false;
            self.report(false);
        }
        return 0;
    }

    // Ignored until registration has succeeded, since a new host cannot show an item the watcher
    // does not have.
    static int onHostRegistered(sd_bus_message*, void* userData, sd_bus_error*)
    {
        auto& self = *static_cast<BusLoop*>(userData);
        if (self.registered)
            self.report(true);
        return 0;
    }

    //==============================================================================
    // org.kde.StatusNotifierItem

    static int appendPixmaps(sd_bus_message* m, const std::vector<Pixmap>& icons)
    {
        // Each pixmap is a struct of width, height and ARGB bytes inside the array. After the
        // first failure every later step is skipped and its error code is returned. An empty list
        // still produces a valid empty array.
        int r = sd_bus_message_open_container(m, 'a', "(iiay)");
        for (const auto& icon : icons)
        {
            if (r >= 0)
                r = sd_bus_message_open_container(m, 'r', "iiay");
            if (r >= 0)
                r = sd_bus_message_append(m, "ii", icon.width, icon.height);
            if (r >= 0)
                r = sd_bus_message_append_array(m, 'y', icon.argb.data(), icon.argb.size());
            if (r >= 0)
                r = sd_bus_message_close_container(m);
        }
        return r < 0 ? r : sd_bus_message_close_container(m);
    }

    // Serves every property in itemVtable, chosen by name. Each branch must append exactly the
    // signature the vtable declares for that property.
    static int getItemProperty(sd_bus*, const char*, const char*, const char* property,
                               sd_bus_message* reply, void* userData, sd_bus_error*)
    {
        const auto& self = *static_cast<BusLoop*>(userData);
        const std::string name(property);

        if (name == "Category")
            return sd_bus_message_append(reply, "s", "ApplicationStatus");
        if (name == "Id")
            return sd_bus_message_append(reply, "s", self.id.c_str());
        if (name == "Title")
            return sd_bus_message_append(reply, "s", self.title.c_str());
        if (name == "Status")
            return sd_bus_message_append(reply, "s", "Active");
        if (name == "WindowId")
            return sd_bus_message_append(reply, "i", 0);
        if (name == "ItemIsMenu")
            return sd_bus_message_append(reply, "b", 0);
        if (name == "Menu")
            return sd_bus_message_append(reply, "o", DBusMenuExporter::objectPath);
        if (name == "IconPixmap")
            return appendPixmaps(reply, self.appearance.icons);
        if (name == "AttentionIconPixmap" || name == "OverlayIconPixmap")
            return appendPixmaps(reply, {});
        if (name == "ToolTip")
        {
            // Of the struct's four fields, only the third carries text, taken from the copy the
            // bus thread keeps; the rest are empty.
            int r = sd_bus_message_open_container(reply, 'r', "sa(iiay)ss");
            if (r >= 0)
                r = sd_bus_message_append(reply, "s", "");
            if (r >= 0)
                r = appendPixmaps(reply, {});
            if (r >= 0)
                r = sd_bus_message_append(reply, "ss", self.toolTip.c_str(), "");
            return r < 0 ? r : sd_bus_message_close_container(reply);
        }
        // IconName, OverlayIconName, AttentionIconName, AttentionMovieName,
        // IconThemePath: the icon travels as pixmaps only.
        return sd_bus_message_append(reply, "s", "");
    }

    // Coordinates of 0, 0 reach the listener as no position. The call is answered only after the
    // listener returns, on the bus thread.
    static int onActivate(sd_bus_message* call, void* userData, sd_bus_error* error)
    {
        int32_t x = 0, y = 0;
        if (sd_bus_message_read(call, "ii", &x, &y) < 0)
            return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "malformed Activate call");
        static_cast<BusLoop*>(userData)->listener.statusNotifierActivated(positionOf(x, y));
        return sd_bus_reply_method_return(call, "");
    }

    static int onContextMenu(sd_bus_message* call, void* userData, sd_bus_error* error)
    {
        int32_t x = 0, y = 0;
        if (sd_bus_message_read(call, "ii", &x, &y) < 0)
            return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "malformed ContextMenu call");
        static_cast<BusLoop*>(userData)->listener.statusNotifierContextMenu(positionOf(x, y));
        return sd_bus_reply_method_return(call, "");
    }

    static int onIgnoredCall(sd_bus_message* call, void*, sd_bus_error*)
    {
        // SecondaryActivate (middle click) and Scroll have no meaning here.
        return sd_bus_reply_method_return(call, "");
    }

    // DBusMenuExporter::Listener
    void menuItemClicked(int itemId) override { listener.statusNotifierMenuItemClicked(itemId); }
    void menuAboutToShow() override { listener.statusNotifierMenuAboutToShow(); }

    StatusNotifierItem::Listener& listener;
    // Requested in setUp and sent to the watcher on each registration.
    const std::string busName;
    const Appearance appearance;
    DBusMenuExporter menu;
    const std::string title, id;
    std::string toolTip; // bus thread

    // Guarded by pendingLock like pendingItems; empty when nothing new is waiting.
    std::optional<std::string> pendingToolTip;
    // Negative when eventfd failed; wake and run check for that before using it.
    const int wakeFd;

    std::mutex pendingLock;
    std::optional<std::vector<TrayMenuItem>> pendingItems;

    // Bus thread only.
    sd_bus* bus = nullptr;
    sd_bus_slot* itemSlot = nullptr;
    sd_bus_slot* ownerMatch = nullptr;
    sd_bus_slot* hostMatch = nullptr;
    sd_bus_slot* callSlot = nullptr;
    // True from a successful registration reply until the watcher leaves or refuses;
    // onHostRegistered reports shown only while it is true.
    bool registered = false;
    // Empty until the first report, so that first report always reaches the listener.
    std::optional<bool> reportedShown;
};

// All the properties share getItemProperty. Of the signals, only NewToolTip is emitted in this
// file.
const sd_bus_vtable StatusNotifierItem::BusLoop::itemVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Category", "s", &BusLoop::getItemProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Id", "s", &BusLoop::getItemProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Title", "s", &BusLoop::getItemProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Status", "s", &BusLoop::getItemProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("WindowId", "i", &BusLoop::getItemProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconThemePath", "s", &BusLoop::getItemProperty, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconName", "s", &BusLoop::getItemProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconPixmap", "a(iiay)", &BusLoop::getItemProperty, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("OverlayIconName", "s", &BusLoop::getItemProperty, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("OverlayIconPixmap", "a(iiay)", &BusLoop::getItemProperty, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AttentionIconName", "s", &BusLoop::getItemProperty, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AttentionIconPixmap", "a(iiay)", &BusLoop::getItemProperty, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AttentionMovieName", "s", &BusLoop::getItemProperty, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", &BusLoop::getItemProperty, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ItemIsMenu", "b", &BusLoop::getItemProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Menu", "o", &BusLoop::getItemProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("Activate", "ii", "", &BusLoop::onActivate, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SecondaryActivate", "ii", "", &BusLoop::onIgnoredCall,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ContextMenu", "ii", "", &BusLoop::onContextMenu, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Scroll", "is", "", &BusLoop::onIgnoredCall, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("NewTitle", "", 0),
    SD_BUS_SIGNAL("NewIcon", "", 0),
    SD_BUS_SIGNAL("NewAttentionIcon", "", 0),
    SD_BUS_SIGNAL("NewOverlayIcon", "", 0),
    SD_BUS_SIGNAL("NewToolTip", "", 0),
    SD_BUS_SIGNAL("NewStatus", "s", 0),
    SD_BUS_VTABLE_END};

//==============================================================================
StatusNotifierItem::StatusNotifierItem(Listener& listener, Appearance appearance,
                                       std::vector<TrayMenuItem> menuItems)
    : busName("org.kde.StatusNotifierItem-" + juce::String(getpid()) + "-" +
              juce::String(++instanceCount))
{
    // The thread starts only once its BusLoop is fully built; from then on, everything the item
    // does goes through loop.
    loop = std::make_unique<BusLoop>(listener, busName.toStdString(), std::move(appearance),
                                     std::move(menuItems));
    loop->startThread();
}

// Destroying loop runs BusLoop's destructor, which stops the thread before the connection and the
// descriptor are released.
StatusNotifierItem::~StatusNotifierItem() = default;

void StatusNotifierItem::setToolTip(const juce::String& text)
{
    loop->setToolTip(text);
}

void StatusNotifierItem::setMenuItems(std::vector<TrayMenuItem> items)
{
    loop->setMenuItems(std::move(items));
}

StatusNotifierItem::Pixmap StatusNotifierItem::toPixmap(const juce::Image& image)
{
    Pixmap pixmap;
    // An invalid image gives a default Pixmap with no bytes.
    if (!image.isValid())
        return pixmap;

    // Converting first lets every source format be read the same way. Bytes go out row by row in
    // A, R, G, B order, four per pixel, so a 22 by 22 icon gives 1936 bytes.
    const auto argbImage = image.convertedToFormat(juce::Image::ARGB);
    const juce::Image::BitmapData data(argbImage, juce::Image::BitmapData::readOnly);
    pixmap.width = argbImage.getWidth();
    pixmap.height = argbImage.getHeight();
    pixmap.argb.reserve((size_t)(pixmap.width * pixmap.height * 4));

    for (int y = 0; y < pixmap.height; ++y)
        for (int x = 0; x < pixmap.width; ++x)
        {
            const auto colour = data.getPixelColour(x, y); // not premultiplied
            pixmap.argb.push_back(colour.getAlpha());
            pixmap.argb.push_back(colour.getRed());
            pixmap.argb.push_back(colour.getGreen());
            pixmap.argb.push_back(colour.getBlue());
        }
    return pixmap;
}

} // namespace korvana
