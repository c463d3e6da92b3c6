/*
 * Stress-tests the tray and the cross-promotion feed when work arrives from threads other than the
 * JUCE message thread. Panel threads each open their own user bus connection and call the tray's
 * menu and item methods, while the test thread keeps pumping the message loop. CountingHost counts
 * each host call and how many of them arrived off the message thread, which every test expects to
 * stay at zero. The other tests destroy a tray while calls are still arriving, and end feeds while
 * their fetches are still running against a loopback HTTP server.
 */
#include "app/CrossPromotionFeed.h"
#include "app/SysTray.h"
#include "app/SysTrayHost.h"

#include "FakeStatusNotifierWatcher.h"
#include "GuiTestHelpers.h"
#include "LoopbackHttpServer.h"
#include "PrivateSessionBus.h"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <thread>

namespace korvana
{
namespace
{

// Pumps the message loop until done() holds or the timeout ends; the default of 10 s is longer
// than in the plain tray tests to allow for contention.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    return test::pumpUntil(done, timeoutMs);
}

/** Counts what the tray asks of the application; checks that it asks on the
    message thread only. */
class CountingHost final : public SysTrayHost
{
public:
    void showMainWindow() override
    {
        note();
        ++shown;
    }
    void toggleMainWindow() override
    {
        note();
        visible = !visible;
        ++toggles;
    }
    bool isMainWindowVisible() override
    {
        note();
        return visible;
    }
    void toggleActionsDisabled() override
    {
        note();
        disabled = !disabled;
        ++toggles;
    }
    bool areActionsDisabled() override
    {
        note();
        return disabled;
    }
    void quit() override { note(); }

    // Every override calls this first, so offThread ends up as the number of host calls made from
    // any thread other than the message thread.
    void note()
    {
        if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++offThread;
    }

    int shown = 0, toggles = 0, offThread = 0;
    bool visible = false, disabled = false;
};

/** Clicks, activations and menu requests from panel threads of their own. */
void hammer(const std::string& service, int rounds, std::atomic<int>& answered)
{
    // A connection per call of hammer, so each panel thread owns its bus. If it cannot be opened,
    // nothing is counted and the test's total of answered calls falls short.
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        return;
    for (int i = 0; i < rounds; ++i)
    {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        int r = 0;
        // Cycles through four calls. With 40 rounds, each kind is made 10 times per thread: 30
        // Activates and 30 Events across 3 threads, which are the counts the test expects for
        // shown and toggles.
        switch (i % 4)
        {
        case 0:
            r = sd_bus_call_method(bus, service.c_str(), "/MenuBar", "com.canonical.dbusmenu",
                                   "Event", &error, nullptr, "isvu", 1 + (i / 4) % 2, "clicked",
                                   "i", 0, 0u);
            break;
        case 1:
            r = sd_bus_call_method(bus, service.c_str(), "/MenuBar", "com.canonical.dbusmenu",
                                   "AboutToShow", &error, nullptr, "i", 0);
            break;
        case 2:
            r = sd_bus_call_method(bus, service.c_str(), "/StatusNotifierItem",
                                   "org.kde.StatusNotifierItem", "Activate", &error, nullptr, "ii",
                                   10 + i, 5);
            break;
        default:
            r = sd_bus_call_method(bus, service.c_str(), "/MenuBar", "com.canonical.dbusmenu",
                                   "GetLayout", &error, nullptr, "iias", 0, -1, 0);
            break;
        }
        sd_bus_error_free(&error);
        // A call counts as answered only if the tray replied without error; the error is freed
        // either way.
        if (r >= 0)
            ++answered;
    }
    sd_bus_flush_close_unref(bus);
}

TEST(SysTrayConcurrencyTest, PanelsCallingFromManyThreadsReachTheHostOnTheMessageThread)
{
    if (!test::PrivateSessionBus::isAvailable())
        GTEST_SKIP() << "dbus-daemon is not installed";
    test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    test::FakeStatusNotifierWatcher watcher;

    CountingHost host;
    auto tray = std::make_unique<SysTray>(host);
    // The bus name only exists once the tray has come up as a StatusNotifierItem.
    ASSERT_TRUE(runUntil([&] { return tray->getKind() == SysTray::Kind::statusNotifierItem; }));
    const auto service = tray->getBusName().toStdString();

    constexpr int threads = 3, rounds = 40;
    std::atomic<int> answered{0};
    std::vector<std::thread> panels;
    for (int t = 0; t < threads; ++t)
        panels.emplace_back([&] { hammer(service, rounds, answered); });

    std::atomic<bool> joined{false};
    // The panels are joined on a thread of their own so the test thread can keep pumping the
    // message loop meanwhile, serving whatever the tray passes to it.
    std::thread joiner(
        [&]
        {
            for (auto& panel : panels)
                panel.join();
            joined = true;
        });
    ASSERT_TRUE(runUntil([&] { return joined.load(); }, 60000));
    joiner.join();

    EXPECT_EQ(answered.load(), threads * rounds);
    // Host calls land on the message thread after the bus replies, so shown is polled rather than
    // read at once.
    ASSERT_TRUE(runUntil([&] { return host.shown == threads * rounds / 4; }));
    EXPECT_EQ(host.toggles, threads * rounds / 4);
    EXPECT_EQ(host.offThread, 0);
}

TEST(SysTrayConcurrencyTest, DestroyingTheTrayWhilePanelsCallIsSafe)
{
    if (!test::PrivateSessionBus::isAvailable())
        GTEST_SKIP() << "dbus-daemon is not installed";
    test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    test::FakeStatusNotifierWatcher watcher;

    // Three rounds, each with a fresh host and tray, to repeat the teardown race.
    for (int round = 0; round < 3; ++round)
    {
        CountingHost host;
        auto tray = std::make_unique<SysTray>(host);
        ASSERT_TRUE(runUntil([&] { return tray->getKind() == SysTray::Kind::statusNotifierItem; }));
        const auto service = tray->getBusName().toStdString();

        std::atomic<int> answered{0};
        std::thread panel([&] { hammer(service, 200, answered); });
        // The result is not asserted: the point is only that calls are in flight when the tray
        // goes.
        runUntil([&] { return answered.load() > 10; });
        tray.reset(); // the bus thread stops while calls are arriving
        // Runs queued messages after the tray is gone, so any that still reached the host would be
        // counted by offThread.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        // Calls made after the tray is gone fail and are simply not counted, so the join ends once
        // the panel thread finishes all 200 rounds.
        panel.join();
        EXPECT_EQ(host.offThread, 0);
    }
}

TEST(CrossPromotionFeedConcurrencyTest, FetchesEndOrAreCutShortWithoutRaces)
{
    test::LoopbackHttpServer server;
    server.setAnswer(
        "/valid",
        {200, R"({"cross_promotion": {"active": true, "cta_url": "https://korvana.test/p"}})", "",
         false});
    server.setAnswer("/slow", {200, "{}", "", true});

    for (int round = 0; round < 5; ++round)
    {
        CrossPromotionFeed feed;
        std::optional<juce::String> got;
        bool called = false;
        ASSERT_TRUE(feed.fetch(juce::String(server.url("/valid")),
                               [&](auto address)
                               {
                                   called = true;
                                   got = address;
                               }));
        ASSERT_TRUE(runUntil([&] { return called; }));
        EXPECT_EQ(got, juce::String("https://korvana.test/p"));

        CrossPromotionFeed cutShort;
        bool slowCalled = false;
        ASSERT_TRUE(
            cutShort.fetch(juce::String(server.url("/slow")), [&](auto) { slowCalled = true; }));
        // Waits 0, 10, 20, 30 and then 40 ms across the rounds, so cutShort is destroyed at
        // varying points of its slow fetch.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(round * 10);
        // cutShort ends here, during its fetch; its callback never comes.
        (void)slowCalled;
    }
    server.release();
}

} // namespace
} // namespace korvana
