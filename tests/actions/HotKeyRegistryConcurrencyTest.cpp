// Registrations change on the message thread while the registry's thread reads presses,
// and the modifier watcher's thread writes what the dispatch thread reads. Run under Xvfb
// (and TSan in CI).

#include <gtest/gtest.h>

#include "actions/HotKeyRegistry.h"
#include "actions/platform/InputPlatform.h"
#include "actions/platform/X11ModifierWatcher.h"

#include "X11TestClient.h"

#include <atomic>
#include <thread>

namespace korvana
{
namespace
{

// Counts deliveries; the count itself is not checked, only that churn and presses can meet.
class CountingListener : public HotKeyListener
{
public:
    void hotKeyPressed(int) override { ++presses; }
    int presses = 0;
};

// A second thread fakes control plus k presses nonstop while the message thread registers and
// unregisters ids 1 to 7 for k with modifiers 2, pumping the loop each round so that deliveries
// interleave with the changes.
TEST(HotKeyRegistryConcurrency, RegistrationsChurnWhilePressesArrive)
{
    if (!test::haveDisplay())
        GTEST_SKIP() << "no X display";

    test::X11TestClient client;
    const auto k = client.keycode(XK_k);
    const auto control = client.keycode(XK_Control_L);

    CountingListener listener;
    auto registry = std::make_unique<HotKeyRegistry>(listener);
    registry->installHandler();

    std::atomic<bool> stop{false};
    std::thread presser(
        [&]
        {
            // Opens its own connection so the presser never shares the test client's connection
            // across threads.
            Display* d = XOpenDisplay(nullptr);
            while (!stop)
            {
                XTestFakeKeyEvent(d, (unsigned)control, True, CurrentTime);
                XTestFakeKeyEvent(d, (unsigned)k, True, CurrentTime);
                XTestFakeKeyEvent(d, (unsigned)k, False, CurrentTime);
                XTestFakeKeyEvent(d, (unsigned)control, False, CurrentTime);
                XSync(d, False);
            }
            XCloseDisplay(d);
        });

    for (int i = 0; i < 200; ++i)
    {
        // Every third round also unregisters the next id, so registrations come and go while
        // presses arrive.
        registry->registerHotKey(1 + i % 7, k, 2);
        if (i % 3 == 0)
            registry->unregisterHotKey(1 + (i + 1) % 7);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }

    // Loading an empty property set must drop every registration, ids firstId through lastId.
    registry->loadHotKeys(juce::PropertySet());
    for (int id = HotKeyRegistry::firstId; id <= HotKeyRegistry::lastId; ++id)
        EXPECT_FALSE(registry->isRegistered(id));

    stop = true;
    presser.join();
    registry.reset(); // pending deliveries are dropped with it
    // Runs the loop after the registry is gone, so deliveries queued before the reset are
    // processed with no registry left.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
}

TEST(X11ModifierWatcherConcurrency, StateIsReadWhileTheWatcherWritesIt)
{
    if (!test::haveDisplay())
        GTEST_SKIP() << "no X display";

    auto watcher = X11ModifierWatcher::start(nullptr, false);
    ASSERT_NE(watcher, nullptr);
    test::X11TestClient client;
    const auto shift = client.keycode(XK_Shift_L);

    std::atomic<bool> stop{false};
    std::thread reader(
        [&]
        {
            while (!stop)
            {
                const auto bits = watcher->getModifiers();
                // Only shift is ever faked, so no other bit may appear while the watcher writes.
                EXPECT_EQ(bits & ~ModifierBit::shift, 0);
            }
        });

    // The 200 alternating presses end at i = 199 with a release, so once sync returns the state
    // must be 0.
    for (int i = 0; i < 200; ++i)
        client.fakeKey(shift, i % 2 == 0);
    ASSERT_TRUE(watcher->sync());
    stop = true;
    reader.join();
    EXPECT_EQ(watcher->getModifiers(), 0);
}

} // namespace
} // namespace korvana
