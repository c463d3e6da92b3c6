/*
 * Tests SysTray end to end on a private session bus. A fake StatusNotifierWatcher registers the
 * item, and PanelClient reads it back over its own connection the way a desktop panel would. Where
 * an X display exists, a fake XEmbed system tray and xdotool clicks exercise the fallback icon.
 * FakeHost stands in for the application: tests flip its visible and disabled flags directly to
 * change state behind the tray's back, then check that the tray's menu ticks follow. The
 * SysTrayTest fixture starts the bus in SetUp and tears everything down in a fixed order.
 */
#include "app/SysTray.h"
#include "actions/platform/Launcher.h"
#include "app/SysTrayHost.h"
#include "app/XEmbedTrayIcon.h"

#include "FakeStatusNotifierWatcher.h"
#include "FakeXEmbedTray.h"
#include "GuiTestHelpers.h"
#include "PrivateSessionBus.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <future>
#include <map>

namespace korvana
{
namespace
{

// Pumps the message loop until done() holds; returns false if the 5 s default runs out.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    return test::pumpUntil(done, timeoutMs);
}

// Runs the message loop for a fixed time, giving the tray a chance to poll or to handle queued
// work.
void runFor(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

/** The application as the tray sees it. */
class FakeHost final : public SysTrayHost
{
public:
    void showMainWindow() override
    {
        // Only this path counts as shown, so tests can tell an activation apart from the menu's
        // toggle.
        ++shown;
        visible = true;
    }
    void toggleMainWindow() override { visible = !visible; }
    bool isMainWindowVisible() override { return visible; }
    void toggleActionsDisabled() override { disabled = !disabled; }
    bool areActionsDisabled() override { return disabled; }
    void quit() override { ++quits; }

    int shown = 0;
    int quits = 0;
    bool visible = false;
    bool disabled = false;
};

/** One menu entry as read back over the bus. */
struct BusMenuItem
{
    int id = 0;
    // Filled by readProperties, which turns each variant into text.
    std::map<std::string, std::string> properties; // each value as text
};

/** The panel's side: a bus connection of its own reading the item and its menu. */
class PanelClient
{
public:
    // The return value is not checked, so every reader below reports its own failure value
    // instead.
    PanelClient() { sd_bus_open_user(&bus); }
    ~PanelClient() { sd_bus_flush_close_unref(bus); }

    // Reads one string-like property of /StatusNotifierItem; type 'o' reads an object path.
    // Returns "<error>" if the get or the read fails.
    std::string getString(const std::string& service, const char* property, char type = 's')
    {
        sd_bus_message* reply = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        // A one-character, NUL-terminated signature, e.g. 'o' becomes "o".
        const char signature[] = {type, 0};
        const char* value = nullptr;
        std::string result = "<error>";
        if (sd_bus_get_property(bus, service.c_str(), "/StatusNotifierItem",
                                "org.kde.StatusNotifierItem", property, &error, &reply,
                                signature) >= 0 &&
            sd_bus_message_read_basic(reply, type, &value) > 0)
            result = value;
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        return result;
    }

    // Returns 0 or 1 for the boolean, or -1 if the property could not be read.
    int getBool(const std::string& service, const char* property)
    {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        int value = -1;
        if (sd_bus_get_property_trivial(bus, service.c_str(), "/StatusNotifierItem",
                                        "org.kde.StatusNotifierItem", property, &error, 'b',
                                        &value) < 0)
            value = -1;
        sd_bus_error_free(&error);
        return value;
    }

    /** The tooltip's title. */
    std::string getToolTipTitle(const std::string& service)
    {
        // ToolTip is a struct of icon name, pixmaps, title and description. The pixmaps are
        // skipped and only the title is returned, or "<error>" if the property cannot be read.
        sd_bus_message* reply = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        std::string title = "<error>";
        if (sd_bus_get_property(bus, service.c_str(), "/StatusNotifierItem",
                                "org.kde.StatusNotifierItem", "ToolTip", &error, &reply,
                                "(sa(iiay)ss)") >= 0)
        {
            const char* iconName = nullptr;
            const char* text = nullptr;
            const char* description = nullptr;
            // Opens the tooltip struct so its fields can be read in order.
            sd_bus_message_enter_container(reply, 'r', "sa(iiay)ss");
            sd_bus_message_read(reply, "s", &iconName);
            sd_bus_message_skip(reply, "a(iiay)");
            if (sd_bus_message_read(reply, "ss", &text, &description) >= 0)
                title = text;
        }
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        return title;
    }

    /** width -> (height, byte count, alpha of the centre pixel) */
    std::map<int, std::tuple<int, size_t, int>> getPixmaps(const std::string& service)
    {
        // Result maps each width to its height, its byte count and its centre byte. A repeated
        // width overwrites the earlier entry.
        std::map<int, std::tuple<int, size_t, int>> result;
        sd_bus_message* reply = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        if (sd_bus_get_property(bus, service.c_str(), "/StatusNotifierItem",
                                "org.kde.StatusNotifierItem", "IconPixmap", &error, &reply,
                                "a(iiay)") >= 0)
        {
            sd_bus_message_enter_container(reply, 'a', "(iiay)");
            // One pass per (width, height, bytes) struct; entering returns 0 at the end of the
            // array, which ends the loop.
            while (sd_bus_message_enter_container(reply, 'r', "iiay") > 0)
            {
                int32_t w = 0, h = 0;
                const void* data = nullptr;
                size_t size = 0;
                sd_bus_message_read(reply, "ii", &w, &h);
                sd_bus_message_read_array(reply, 'y', &data, &size);
                const auto* bytes = static_cast<const uint8_t*>(data);
                // Offset of the centre pixel's first byte at 4 bytes per pixel. For 16x16: (8*16 +
                // 8)*4 = 544.
                const size_t centre = ((size_t)(h / 2) * (size_t)w + (size_t)(w / 2)) * 4;
                // -1 stands in for the centre byte when the data is too short to reach the centre.
                result[w] = {h, size, centre < size ? bytes[centre] : -1};
                sd_bus_message_exit_container(reply);
            }
        }
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        return result;
    }

    /** The root's children with their properties as text. */
    std::vector<BusMenuItem> getLayout(const std::string& service, uint32_t* revision = nullptr)
    {
        // Calls GetLayout(0, -1, []) for the root, at any depth, with no property filter. Only the
        // root's direct children are returned; their own children are skipped. On failure the list
        // is empty and revision is left unset.
        std::vector<BusMenuItem> items;
        sd_bus_message* reply = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        if (sd_bus_call_method(bus, service.c_str(), "/MenuBar", "com.canonical.dbusmenu",
                               "GetLayout", &error, &reply, "iias", 0, -1, 0) < 0)
        {
            sd_bus_error_free(&error);
            return items;
        }
        uint32_t rev = 0;
        int32_t rootId = -1;
        // The reply starts with the layout revision, followed by the root as (id, properties,
        // children).
        sd_bus_message_read(reply, "u", &rev);
        if (revision != nullptr)
            *revision = rev;
        sd_bus_message_enter_container(reply, 'r', "ia{sv}av");
        sd_bus_message_read(reply, "i", &rootId);
        sd_bus_message_skip(reply, "a{sv}");
        sd_bus_message_enter_container(reply, 'a', "v");
        // Each child is a variant wrapping its own (id, properties, children) struct.
        while (sd_bus_message_enter_container(reply, 'v', "(ia{sv}av)") > 0)
        {
            BusMenuItem item;
            sd_bus_message_enter_container(reply, 'r', "ia{sv}av");
            sd_bus_message_read(reply, "i", &item.id);
            readProperties(reply, item.properties);
            sd_bus_message_skip(reply, "av");
            sd_bus_message_exit_container(reply);
            // Leaves the struct first and then the variant, in the reverse order they were
            // entered.
            sd_bus_message_exit_container(reply);
            items.push_back(item);
        }
        sd_bus_message_unref(reply);
        return items;
    }

    // Calls a method that takes exactly two int32 arguments, reporting only whether it succeeded.
    bool call(const std::string& service, const char* path, const char* interface,
              const char* member, const char* types, int32_t a, int32_t b)
    {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        const int r = sd_bus_call_method(bus, service.c_str(), path, interface, member, &error,
                                         nullptr, types, a, b);
        sd_bus_error_free(&error);
        return r >= 0;
    }

    bool activate(const std::string& service, int x, int y)
    {
        return call(service, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate", "ii",
                    x, y);
    }

    // Sends a dbusmenu "clicked" Event with the data variant as int 0 and timestamp 0; false if
    // the tray refuses it, e.g. for an unknown id.
    bool clickMenuItem(const std::string& service, int id)
    {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        const int r =
            sd_bus_call_method(bus, service.c_str(), "/MenuBar", "com.canonical.dbusmenu", "Event",
                               &error, nullptr, "isvu", id, "clicked", "i", 0, 0u);
        sd_bus_error_free(&error);
        return r >= 0;
    }

    /** AboutToShow(0); -1 on failure. */
    int aboutToShow(const std::string& service)
    {
        // Stays -1 if the call fails. Otherwise it holds the returned needUpdate flag, read as an
        // int as sd-bus does for booleans.
        sd_bus_message* reply = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        int needUpdate = -1;
        if (sd_bus_call_method(bus, service.c_str(), "/MenuBar", "com.canonical.dbusmenu",
                               "AboutToShow", &error, &reply, "i", 0) >= 0)
            sd_bus_message_read(reply, "b", &needUpdate);
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        return needUpdate;
    }

private:
    // Strings are copied as is, booleans become "true" or "false", and ints become decimal text.
    // aas becomes one bracketed group per inner array, each item followed by ';':
    // [["Control","w"]] gives "[Control;w;]". Any other type is skipped and stored as an empty
    // string.
    static void readProperties(sd_bus_message* m, std::map<std::string, std::string>& out)
    {
        sd_bus_message_enter_container(m, 'a', "{sv}");
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0)
        {
            const char* key = nullptr;
            sd_bus_message_read(m, "s", &key);
            const char* contents = nullptr;
            char type = 0;
            // Peeking gives the variant's contents signature, which selects the conversion below.
            sd_bus_message_peek_type(m, &type, &contents);
            sd_bus_message_enter_container(m, 'v', contents);
            std::string value;
            const std::string signature(contents);
            if (signature == "s")
            {
                const char* s = nullptr;
                sd_bus_message_read(m, "s", &s);
                value = s;
            }
            else if (signature == "b")
            {
                int b = 0;
                sd_bus_message_read(m, "b", &b);
                value = b ? "true" : "false";
            }
            else if (signature == "i")
            {
                int32_t i = 0;
                sd_bus_message_read(m, "i", &i);
                value = std::to_string(i);
            }
            else if (signature == "aas")
            {
                sd_bus_message_enter_container(m, 'a', "as");
                while (sd_bus_message_enter_container(m, 'a', "s") > 0)
                {
                    const char* s = nullptr;
                    value += "[";
                    while (sd_bus_message_read(m, "s", &s) > 0)
                        value += std::string(s) + ";";
                    value += "]";
                    sd_bus_message_exit_container(m);
                }
                sd_bus_message_exit_container(m);
            }
            else
            {
                sd_bus_message_skip(m, contents);
            }
            sd_bus_message_exit_container(m);
            // Leaves the variant and then the dictionary entry; a repeated key keeps its last
            // value.
            sd_bus_message_exit_container(m);
            out[key] = value;
        }
        sd_bus_message_exit_container(m);
    }

    sd_bus* bus = nullptr;
};

class SysTrayTest : public ::testing::Test
{
protected:
    // A skip in SetUp stops the test body from running, so tests can assume the bus is up.
    void SetUp() override
    {
        if (!test::PrivateSessionBus::isAvailable())
            GTEST_SKIP() << "dbus-daemon is not installed";
        bus = std::make_unique<test::PrivateSessionBus>();
        ASSERT_TRUE(bus->isRunning());
        // Created only after the private bus runs.
        panelClient = std::make_unique<PanelClient>();
    }

    // The tray goes first, while the watcher and bus it talks to still exist; the bus goes last
    // because every other part connects through it.
    void TearDown() override
    {
        tray.reset();
        watcher.reset();
        panelClient.reset();
        bus.reset();
    }

    // The watcher must exist before the tray so the tray's registration reaches it. An ASSERT
    // failing here returns only from this helper, not from the calling test.
    void startTrayWithWatcher()
    {
        watcher = std::make_unique<test::FakeStatusNotifierWatcher>();
        ASSERT_TRUE(watcher->isRunning());
        tray = std::make_unique<SysTray>(host);
        ASSERT_TRUE(watcher->waitForRegistrations(1));
        ASSERT_TRUE(runUntil([&] { return tray->getKind() == SysTray::Kind::statusNotifierItem; }));
        // Kept for the PanelClient calls, which all address the tray by this name.
        service = tray->getBusName().toStdString();
    }

    FakeHost host;
    std::unique_ptr<test::PrivateSessionBus> bus;
    std::unique_ptr<test::FakeStatusNotifierWatcher> watcher;
    std::unique_ptr<SysTray> tray;
    std::string service;
    std::unique_ptr<PanelClient> panelClient; // on the test's own bus
};

TEST_F(SysTrayTest, RegistersWithTheWatcherAndReadsBackOverTheBus)
{
    startTrayWithWatcher();
    // The tray registers under its own bus name, and no XEmbed icon exists alongside it.
    EXPECT_EQ(watcher->getRegisteredItems().front(), service);
    EXPECT_EQ(tray->getXEmbedIcon(), nullptr);

    EXPECT_EQ(panelClient->getString(service, "Id"), "korvana");
    EXPECT_EQ(panelClient->getString(service, "Title"), "Korvana");
    EXPECT_EQ(panelClient->getString(service, "Status"), "Active");
    EXPECT_EQ(panelClient->getString(service, "Category"), "ApplicationStatus");
    EXPECT_EQ(panelClient->getString(service, "Menu", 'o'), "/MenuBar");
    EXPECT_EQ(panelClient->getBool(service, "ItemIsMenu"), 0);
    EXPECT_EQ(panelClient->getToolTipTitle(service), "Korvana");

    const auto pixmaps = panelClient->getPixmaps(service);
    for (const int size : {16, 22, 32, 64})
    {
        ASSERT_EQ(pixmaps.count(size), 1u) << size;
        const auto& [height, bytes, centreAlpha] = pixmaps.at(size);
        EXPECT_EQ(height, size);
        EXPECT_EQ(bytes, (size_t)(size * size * 4));
        EXPECT_EQ(centreAlpha, 255) << "the icon is drawn at size " << size;
    }
}

TEST_F(SysTrayTest, MenuCarriesTheItemsTicksAndShortcuts)
{
    startTrayWithWatcher();
    // Changed behind the tray's back; the run lets the tray pick it up before the layout is read.
    host.visible = true;
    runFor(400); // the tray notices the application's state

    const auto items = panelClient->getLayout(service);
    // Expected order: Show, Disable, separator, Quit. The integer toggle-state is read back as "1"
    // or "0".
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].properties.at("label"), "Show Configuration Window");
    EXPECT_EQ(items[0].properties.at("toggle-type"), "checkmark");
    EXPECT_EQ(items[0].properties.at("toggle-state"), "1");
    EXPECT_EQ(items[0].properties.at("shortcut"), "[Control;w;]");
    EXPECT_EQ(items[1].properties.at("label"), "Disable Actions");
    EXPECT_EQ(items[1].properties.at("toggle-state"), "0");
    EXPECT_EQ(items[1].properties.count("shortcut"), 0u);
    EXPECT_EQ(items[2].properties.at("type"), "separator");
    EXPECT_EQ(items[3].properties.at("label"), "Quit");
    EXPECT_EQ(items[3].properties.at("shortcut"), "[Control;q;]");
    EXPECT_EQ(items[3].properties.count("toggle-type"), 0u);
}

TEST_F(SysTrayTest, ActivateShowsTheMainWindowAndPlacesTheIcon)
{
    startTrayWithWatcher();
    int changes = 0;
    // Counts change broadcasts, so the test can wait until the tray has announced the new icon
    // position.
    struct Counter : juce::ChangeListener
    {
        int& count;
        explicit Counter(int& c)
            : count(c)
        {
        }
        void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
    } counter(changes);
    tray->addChangeListener(&counter);

    // No position is known until a panel reports one through Activate.
    EXPECT_FALSE(tray->getIconScreenBounds().has_value());
    ASSERT_TRUE(panelClient->activate(service, 600, 5));
    ASSERT_TRUE(runUntil([&] { return host.shown == 1 && changes > 0; }));

    const auto bounds = tray->getIconScreenBounds();
    ASSERT_TRUE(bounds.has_value());
    // The position passed to Activate (600, 5) must lie inside the reported bounds.
    EXPECT_TRUE(bounds->contains(600, 5)) << bounds->toString();
    EXPECT_EQ(host.quits, 0);
    tray->removeChangeListener(&counter);
}

TEST_F(SysTrayTest, MenuChoicesReachTheApplicationAndTheTicksFollow)
{
    startTrayWithWatcher();

    // Ids 1, 2 and 3 are Show, Disable and Quit. Since shown stays 0 below, the Show item works
    // through toggleMainWindow, not showMainWindow.
    ASSERT_TRUE(panelClient->clickMenuItem(service, 1)); // Show Configuration Window
    ASSERT_TRUE(runUntil([&] { return host.visible; }));
    ASSERT_TRUE(panelClient->clickMenuItem(service, 2)); // Disable Actions
    ASSERT_TRUE(runUntil([&] { return host.disabled; }));
    // The ticks are read over the bus after the host changed, so the check polls until both show
    // "1".
    ASSERT_TRUE(runUntil(
        [&]
        {
            const auto items = panelClient->getLayout(service);
            return items.size() == 4 && items[0].properties.at("toggle-state") == "1" &&
                   items[1].properties.at("toggle-state") == "1";
        }));

    // Id 42 is not in the menu, so the call errors; 1002 is accepted but has no effect on the
    // host.
    EXPECT_FALSE(panelClient->clickMenuItem(service, 42)) << "an unknown item is refused";
    ASSERT_TRUE(panelClient->clickMenuItem(service, 1000 + 2)); // the separator: nothing happens
    ASSERT_TRUE(panelClient->clickMenuItem(service, 3));        // Quit
    ASSERT_TRUE(runUntil([&] { return host.quits == 1; }));
    EXPECT_EQ(host.shown, 0);
}

TEST_F(SysTrayTest, SettledInAPanelItSleepsAndTheHostsNoticesMoveTheMenu)
{
    startTrayWithWatcher();
    // Joins the two ticks into text, window first: "10" means the window is ticked and actions are
    // not. An empty string means the layout did not have four items.
    const auto ticks = [&]
    {
        const auto items = panelClient->getLayout(service);
        return items.size() == 4
                   ? items[0].properties.at("toggle-state") + items[1].properties.at("toggle-state")
                   : std::string();
    };

    // Once settled it wakes no more by itself.
    ASSERT_TRUE(runUntil([&] { return !tray->isTicking(); }, SysTray::settleMs + 2000));
    runFor(300);
    EXPECT_FALSE(tray->isTicking());

    // The host's word is enough, at once, for either tick.
    const struct
    {
        bool visible, disabled;
        const char* expected;
    } cases[] = {
        {true, false, "10"}, {true, true, "11"}, {false, true, "01"}, {false, false, "00"}};
    // Covers all four combinations. hostChanged alone must update the menu at once, without waking
    // the tray.
    for (const auto& c : cases)
    {
        host.visible = c.visible;
        host.disabled = c.disabled;
        tray->hostChanged();
        EXPECT_EQ(ticks(), c.expected);
        EXPECT_FALSE(tray->isTicking());
    }

    // A use of the icon wakes it for a while: the host may follow a choice later.
    ASSERT_TRUE(panelClient->clickMenuItem(service, 2)); // Disable Actions
    ASSERT_TRUE(runUntil([&] { return host.disabled && tray->isTicking(); }));
    host.visible = true; // behind the tray's back
    EXPECT_TRUE(runUntil([&] { return ticks() == "11"; }, 1000));
    EXPECT_TRUE(runUntil([&] { return !tray->isTicking(); }, SysTray::settleMs + 2000));
}

TEST_F(SysTrayTest, AboutToShowWaitsForFreshTicks)
{
    startTrayWithWatcher();
    // Lets the tray settle before the hidden change.
    runFor(300);
    host.disabled = true; // changed behind the tray's back

    // The panel asks from its own thread while the message loop runs.
    auto answer = std::async(
        std::launch::async,
        [this]
        {
            PanelClient otherPanel;
            const int needUpdate = otherPanel.aboutToShow(service);
            const auto items = otherPanel.getLayout(service);
            return std::make_pair(needUpdate,
                                  items.size() == 4 ? items[1].properties.at("toggle-state") : "");
        });
    ASSERT_TRUE(runUntil(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    const auto [needUpdate, disabledTick] = answer.get();
    // needUpdate 1 with a fresh tick of "1" shows that AboutToShow picked up the hidden change
    // before replying.
    EXPECT_EQ(needUpdate, 1);
    EXPECT_EQ(disabledTick, "1");
}

TEST_F(SysTrayTest, AWatcherWithoutAHostLeavesTheItemUnshownUntilOneRegisters)
{
    // Built with false, the watcher has no host registered, so the item registers but is not shown
    // as a StatusNotifierItem until registerHost.
    watcher = std::make_unique<test::FakeStatusNotifierWatcher>(false);
    tray = std::make_unique<SysTray>(host);
    ASSERT_TRUE(watcher->waitForRegistrations(1));
    runFor(300);
    EXPECT_NE(tray->getKind(), SysTray::Kind::statusNotifierItem);

    watcher->registerHost();
    EXPECT_TRUE(runUntil([&] { return tray->getKind() == SysTray::Kind::statusNotifierItem; }));
}

TEST_F(SysTrayTest, ARestartedWatcherGetsTheItemAgain)
{
    startTrayWithWatcher();
    // Losing the watcher drops the tray out of StatusNotifierItem mode; the new watcher then
    // receives the registration again under the same bus name.
    watcher.reset();
    ASSERT_TRUE(runUntil([&] { return tray->getKind() != SysTray::Kind::statusNotifierItem; }));

    watcher = std::make_unique<test::FakeStatusNotifierWatcher>();
    ASSERT_TRUE(watcher->waitForRegistrations(1));
    EXPECT_EQ(watcher->getRegisteredItems().front(), tray->getBusName().toStdString());
    EXPECT_TRUE(runUntil([&] { return tray->getKind() == SysTray::Kind::statusNotifierItem; }));
}

TEST_F(SysTrayTest, WithoutAWatcherTheXEmbedIconDocksInTheSystemTray)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";
    // Fake tray at x 300, y 0 with 24-pixel slots, matching the bounds checked below.
    test::FakeXEmbedTray xtray(300, 0, 24);
    ASSERT_TRUE(xtray.isRunning());

    tray = std::make_unique<SysTray>(host);
    // Waits until the fake tray has handled a dock request; on failure it prints the kind and icon
    // pointer.
    ASSERT_TRUE(runUntil([&] { return xtray.dockPendingRequest() != 0; }))
        << (int)tray->getKind() << " " << tray->getXEmbedIcon();
    ASSERT_EQ(tray->getKind(), SysTray::Kind::xembed);
    ASSERT_NE(tray->getXEmbedIcon(), nullptr);
    // The docked window must be the tray's own XEmbed icon window.
    EXPECT_EQ((unsigned long)(juce::pointer_sized_uint)tray->getXEmbedIcon()->getWindowHandle(),
              xtray.getDockedWindow());

    ASSERT_TRUE(runUntil([&] { return tray->getIconScreenBounds().has_value(); }));
    EXPECT_EQ(*tray->getIconScreenBounds(), juce::Rectangle<int>(300, 0, 24, 24));

    // A watcher that comes later takes over, and the XEmbed icon goes.
    watcher = std::make_unique<test::FakeStatusNotifierWatcher>();
    ASSERT_TRUE(runUntil([&] { return tray->getKind() == SysTray::Kind::statusNotifierItem; }));
    EXPECT_EQ(tray->getXEmbedIcon(), nullptr);
}

/** Runs xdotool with the arguments and waits for it. */
bool xdotool(const juce::StringArray& arguments)
{
    // True only if xdotool starts, ends within 5 s and exits with 0.
    juce::ChildProcess process;
    juce::StringArray command{"xdotool"};
    command.addArray(arguments);
    return process.start(command, 0) && process.waitForProcessToFinish(5000) &&
           process.getExitCode() == 0;
}

TEST_F(SysTrayTest, ClicksOnTheDockedIconShowTheWindowAndTheMenu)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";
    // Real pointer and key events are needed here, so the test is skipped without xdotool.
    if (Launcher::findOnPath("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed";

    auto xtray = std::make_unique<test::FakeXEmbedTray>(400, 0, 24);
    tray = std::make_unique<SysTray>(host);
    ASSERT_TRUE(runUntil([&] { return xtray->dockPendingRequest() != 0; }));
    ASSERT_TRUE(runUntil([&] { return tray->getIconScreenBounds().has_value(); }));

    // 412, 12 is the centre of the 24-pixel icon docked at 400, 0.
    ASSERT_TRUE(xdotool({"mousemove", "412", "12", "click", "1"}));
    ASSERT_TRUE(runUntil([&] { return host.shown > 0; }));
    EXPECT_EQ(host.shown, 1);

    // Waits long enough that the right click is not taken together with the left one as a double
    // click.
    runFor(600); // not a double click
    ASSERT_TRUE(xdotool({"click", "3"}));
    ASSERT_TRUE(runUntil([&] { return tray->isMenuShowing(); }));
    EXPECT_EQ(host.shown, 1) << "a right click does not show the window";
    // The menu opens below the icon: its second item is "Disable Actions".
    runFor(300);
    // Two Downs move to the second item, Disable Actions; Return chooses it and closes the menu.
    ASSERT_TRUE(xdotool({"key", "Down", "Down", "Return"}));
    ASSERT_TRUE(runUntil([&] { return !tray->isMenuShowing(); }));
    EXPECT_TRUE(host.disabled);
    EXPECT_EQ(host.quits, 0);

    // The tray goes away: the icon leaves the desktop instead of staying as a stray window.
    xtray.reset();
    EXPECT_TRUE(runUntil([&] { return tray->getKind() == SysTray::Kind::none; },
                         SysTray::trayManagerPollMs * 3));
    EXPECT_EQ(tray->getXEmbedIcon(), nullptr);
    EXPECT_FALSE(tray->getIconScreenBounds().has_value());
}

TEST_F(SysTrayTest, ARestartedSystemTrayGetsANewIcon)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";
    auto first = std::make_unique<test::FakeXEmbedTray>(200, 0, 24);
    tray = std::make_unique<SysTray>(host);
    ASSERT_TRUE(runUntil([&] { return first->dockPendingRequest() != 0; }));
    ASSERT_TRUE(runUntil([&] { return tray->getIconScreenBounds().has_value(); }));

    // The first tray leaves, and the kind falls to none before the second one appears.
    first.reset();
    ASSERT_TRUE(runUntil([&] { return tray->getKind() == SysTray::Kind::none; },
                         SysTray::trayManagerPollMs * 3));

    test::FakeXEmbedTray second(600, 0, 32);
    ASSERT_TRUE(
        runUntil([&] { return second.dockPendingRequest() != 0; }, SysTray::trayManagerPollMs * 3));
    ASSERT_TRUE(runUntil(
        [&]
        {
            // Keeps serving dock requests while waiting, so the bounds can settle at the second
            // tray's 600, 0 with 32-pixel slots.
            second.dockPendingRequest();
            return tray->getIconScreenBounds() == juce::Rectangle<int>(600, 0, 32, 32);
        }));
    EXPECT_EQ(*tray->getIconScreenBounds(), juce::Rectangle<int>(600, 0, 32, 32));
}

TEST_F(SysTrayTest, WithNeitherPanelNorTrayNothingIsShownUntilATrayComes)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";
    // With no watcher and no X tray, no icon window is created at all.
    tray = std::make_unique<SysTray>(host);
    runFor(500);
    EXPECT_EQ(tray->getKind(), SysTray::Kind::none);
    EXPECT_EQ(tray->getXEmbedIcon(), nullptr) << "no stray window on the bare desktop";

    test::FakeXEmbedTray xtray(0, 0, 22);
    // A tray appearing later is found by polling, within three poll periods.
    ASSERT_TRUE(
        runUntil([&] { return xtray.dockPendingRequest() != 0; }, SysTray::trayManagerPollMs * 3));
    EXPECT_EQ(tray->getKind(), SysTray::Kind::xembed);
}

// A plain TEST rather than the fixture, whose SetUp would start a private session bus.
TEST(SysTrayWithoutBusTest, FallsBackWhenThereIsNoSessionBus)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";
    const auto folder = juce::File::createTempFile("korvana-nobus");
    const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = previous != nullptr ? previous : "";
    // Points the session bus address at a unix socket path under a fresh temp file name, so
    // opening the session bus fails and the tray must fall back to XEmbed.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + folder.getFullPathName()).toRawUTF8(), 1);

    test::FakeXEmbedTray xtray(100, 0, 24);
    {
        FakeHost host;
        SysTray tray(host);
        EXPECT_TRUE(runUntil([&] { return xtray.dockPendingRequest() != 0; }));
        EXPECT_EQ(tray.getKind(), SysTray::Kind::xembed);
    }

    // Restores the previous address, or removes the variable if there was none.
    if (previous != nullptr)
        setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace
} // namespace korvana
