// Input through the real xdg-desktop-portal reaches the desktop in the order it was
// made, however fast it comes: the portal serves calls on several threads.

#include "FakeDesktopPortal.h"
#include "PrivateSessionBus.h"

#include "actions/platform/PortalRemoteDesktop.h"

#include <gtest/gtest.h>

#include <atomic>

namespace korvana
{
namespace
{
using test::FakeDesktopPortal;

class PortalInputOrderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::PrivateSessionBus::isAvailable())
            GTEST_SKIP() << "needs dbus-daemon";
        if (const auto missing = FakeDesktopPortal::missingPrograms(); missing.isNotEmpty())
            GTEST_SKIP() << "needs " << missing;
        bus = std::make_unique<test::PrivateSessionBus>();
        ASSERT_TRUE(bus->isRunning());
        portal = std::make_unique<FakeDesktopPortal>(FakeDesktopPortal::Options{});
        ASSERT_TRUE(portal->isRunning()) << portal->getProblem();
    }

    void TearDown() override
    {
        portal = nullptr;
        bus = nullptr;
    }

    /** The logged lines that start with the text. */
    juce::StringArray linesStartingWith(const juce::String& start) const
    {
        juce::StringArray lines;
        for (const auto& line : portal->readLog())
            if (line.startsWith(start))
                lines.add(line);
        return lines;
    }

    std::unique_ptr<test::PrivateSessionBus> bus;
    std::unique_ptr<FakeDesktopPortal> portal;
};
} // namespace

TEST_F(PortalInputOrderTest, PressesAndReleasesSentBackToBackArriveInTheirOrder)
{
    std::atomic<bool> started{false};
    PortalRemoteDesktop::Options options;
    options.stateChanged = [&](PortalRemoteDesktop::State state)
    { started = state == PortalRemoteDesktop::State::started; };
    auto input = PortalRemoteDesktop::open(PortalRemoteDesktop::getAvailableVersion(), options);
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return started.load(); }, 15000));

    // Typed as fast as a frame's actions come: every key goes down and up again, and
    // a button is held across them. A release overtaking its press leaves it down.
    constexpr int keys = 150;
    input->button(0x110, true);
    for (int i = 0; i < keys; ++i)
    {
        input->key(30 + i % 10, true);
        input->key(30 + i % 10, false);
    }
    input->button(0x110, false);
    input = nullptr; // closes the session after what it sent

    ASSERT_TRUE(portal->waitForLine("close remote-desktop"))
        << portal->readLog().joinIntoString("\n");
    const auto log = portal->readLog();
    juce::StringArray calls;
    for (const auto& line : log)
        if (line.startsWith("key ") || line.startsWith("button "))
            calls.add(line);

    juce::StringArray expected{"button 272 1"};
    for (int i = 0; i < keys; ++i)
    {
        expected.add("key " + juce::String(30 + i % 10) + " 1");
        expected.add("key " + juce::String(30 + i % 10) + " 0");
    }
    expected.add("button 272 0");
    EXPECT_EQ(calls, expected);
    EXPECT_GT(log.indexOf("close remote-desktop"), log.indexOf("button 272 0"));
}

} // namespace korvana
