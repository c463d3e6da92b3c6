/*
 * These tests drive the single-instance channel from end to end. A channel listens on a Unix
 * socket in a private temp folder, and handOver, handOverAction or raw socket writes play the
 * second start. Requests reach receiver only while the message loop is dispatched, so the fixture
 * pumps it until something arrives or time runs out. The cases cover unusual path characters, a
 * separate action receiver, one listener at a time, a socket file left by a dead program, a folder
 * others can enter, and malformed requests.
 */
#include "app/InstanceChannel.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvana
{
namespace
{
class InstanceChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile("korvana-instance");
        ASSERT_EQ(mkdir(folder.getFullPathName().toRawUTF8(), 0700), 0);
        socket = folder.getChildFile("instance");
    }

    void TearDown() override { folder.deleteRecursively(); }

    // access with F_OK only says something exists at the path, not that anyone listens on it.
    bool socketExists() const { return access(socket.getFullPathName().toRawUTF8(), F_OK) == 0; }

    /** Runs the message loop until a request arrived or the time is up. */
    bool waitForRequest(int timeoutMs = 3000)
    {
        const auto end = juce::Time::getMillisecondCounter() + juce::uint32(timeoutMs);
        while (received.isEmpty() && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        return !received.isEmpty();
    }

    /** handOver waits for the answer that the channel's thread gives at once. */
    bool handOverAndWait(const juce::String& path)
    {
        // handOver reports whether the channel took the path. waitForRequest then pumps for up to
        // 3000 ms so receiver has run before the caller reads received. Its own result is ignored,
        // since callers check received.
        const bool taken = InstanceChannel::handOver(socket, path);
        waitForRequest();
        return taken;
    }

    juce::File folder, socket;
    juce::StringArray received;
    InstanceChannel::Receiver receiver = [this](const juce::String& p) { received.add(p); };
};
} // namespace

TEST_F(InstanceChannelTest, ASecondStartHandsItsDocumentToTheRunningProgram)
{
    InstanceChannel channel;
    ASSERT_TRUE(channel.listen(socket, receiver));

    // Any character may be in a path, line breaks included.
    const juce::String paths[] = {
        "/home/player/racing.kvn", "/tmp/odd name\nwith \"quotes\".kvn",
        juce::CharPointer_UTF8("/home/\xed\x94\x8c\xeb\xa0\x88\xec\x9d\xb4\xec\x96\xb4.kvn")};
    for (const auto& path : paths)
    {
        received.clear();
        EXPECT_TRUE(handOverAndWait(path));
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received[0], path);
    }

    received.clear();
    // An empty path is still a request and arrives as an empty string.
    EXPECT_TRUE(handOverAndWait({}));
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].isEmpty()); // only show the window
}

TEST_F(InstanceChannelTest, AnActionReachesTheActionReceiverOnly)
{
    InstanceChannel channel;
    juce::StringArray actions;
    channel.setActionReceiver([&](const juce::String& name) { actions.add(name); });
    ASSERT_TRUE(channel.listen(socket, receiver));

    EXPECT_TRUE(InstanceChannel::handOverAction(socket, "toggle-right"));
    const auto end = juce::Time::getMillisecondCounter() + 3000;
    while (actions.isEmpty() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(actions, juce::StringArray({"toggle-right"}));
    EXPECT_TRUE(received.isEmpty()); // neither a document nor the window

    channel.close();
    // After close nothing listens on the path, so the action cannot be handed over.
    EXPECT_FALSE(InstanceChannel::handOverAction(socket, "toggle-right"));
}

TEST_F(InstanceChannelTest, NothingListensOnlyOneListensAndTheSocketGoesWithIt)
{
    // With nothing bound at the path, handOver fails within its 500 ms.
    EXPECT_FALSE(InstanceChannel::handOver(socket, "/x.kvn", 500));

    {
        InstanceChannel first;
        ASSERT_TRUE(first.listen(socket, receiver));
        InstanceChannel second;
        EXPECT_FALSE(second.listen(socket, receiver));
        EXPECT_TRUE(socketExists());
    }
    // The failed second listen left the first's socket in place. Destroying the first removed it.
    EXPECT_FALSE(socketExists());
    EXPECT_FALSE(InstanceChannel::handOver(socket, "/x.kvn", 500));
}

TEST_F(InstanceChannelTest, ASocketLeftBehindByACrashIsReplaced)
{
    // A bound socket whose program is gone: nobody accepts on it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.getFullPathName().toRawUTF8());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(socketExists());

    InstanceChannel channel;
    ASSERT_TRUE(channel.listen(socket, receiver));
    EXPECT_TRUE(handOverAndWait("/a.kvn"));
    EXPECT_EQ(received, juce::StringArray("/a.kvn"));
}

TEST_F(InstanceChannelTest, AFolderOthersCanEnterIsNotUsed)
{
    // The fixture made the folder 0700, and opening it to everyone makes both listening and
    // handing over fail.
    ASSERT_EQ(chmod(folder.getFullPathName().toRawUTF8(), 0777), 0);
    InstanceChannel channel;
    EXPECT_FALSE(channel.listen(socket, receiver));
    EXPECT_FALSE(InstanceChannel::handOver(socket, "/a.kvn", 500));
}

TEST_F(InstanceChannelTest, MalformedAndOversizedRequestsAreIgnored)
{
    InstanceChannel channel;
    ASSERT_TRUE(channel.listen(socket, receiver));

    // Sends the bytes, shuts down writing so the channel sees the end, then reads up to 8 bytes of
    // reply. Empty means the channel sent nothing back before closing, or recv failed.
    auto sendRaw = [&](const std::string& bytes)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket.getFullPathName().toRawUTF8());
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        char reply[8] = {};
        const auto n = ::recv(fd, reply, sizeof(reply), 0);
        ::close(fd);
        return n > 0 ? std::string(reply, std::size_t(n)) : std::string();
    };

    // These are a wrong greeting, an unknown command after a proper greeting, and an "open" whose
    // path alone is maxRequestBytes long.
    EXPECT_EQ(sendRaw("hello\nopen\n/a.kvn"), "");
    EXPECT_EQ(sendRaw("korvana-instance-1\nrm -rf /"), "");
    EXPECT_EQ(
        sendRaw("korvana-instance-1\nopen\n" + std::string(InstanceChannel::maxRequestBytes, 'a')),
        "");
    // None of the three may reach receiver within 300 ms.
    EXPECT_FALSE(waitForRequest(300));

    // The channel still serves a proper request afterwards.
    EXPECT_TRUE(handOverAndWait("/b.kvn"));
    EXPECT_EQ(received, juce::StringArray("/b.kvn"));
}

} // namespace korvana
