// The instance socket under clients that take their time or come in crowds, a second
// program that would take the name, and folders that are not private.

#include "app/InstanceChannel.h"
#include "app/InstanceLock.h"
#include "app/InstanceRequestReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace korvana
{
namespace
{
// Fixture for the hardening tests. Each test gets a fresh folder with mode 0700, and the socket
// path "instance" sits inside it. TearDown deletes the folder and its contents. received holds
// every path the channel hands to receiver, and it fills only while the message loop runs.
class InstanceChannelHardeningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder's name comes from createTempFile. The ASSERT on mkdir needs nothing to exist
        // at that name yet. Mode 0700 keeps the folder private, which the channel needs before it
        // will listen there.
        folder = juce::File::createTempFile("korvana-instance");
        ASSERT_EQ(mkdir(folder.getFullPathName().toRawUTF8(), 0700), 0);
        socket = folder.getChildFile("instance");
    }

    void TearDown() override { folder.deleteRecursively(); }

    /** A connected client socket, or -1; a crowding one does not wait for a place
        in the queue of connections. */
    int connectClient(bool crowding = false) const
    {
        // A crowding socket is non-blocking, so connect returns at once with a failure when the
        // listener's queue is full, instead of waiting for a place. Such a client comes back as
        // -1.
        const int fd =
            ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (crowding ? SOCK_NONBLOCK : 0), 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket.getFullPathName().toRawUTF8());
        // On any failed connect the descriptor is closed and -1 returned. Each caller decides
        // whether that fails the test.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Returns the inode of whatever sits at the socket path without following links, or 0 when
    // nothing is there. Comparing two readings shows whether the socket file was replaced.
    ino_t socketInode() const
    {
        struct stat info
        {
        };
        return lstat(socket.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : 0;
    }

    /** Runs the message loop until a request arrived or the time is up. */
    bool waitForRequest(int timeoutMs = 5000)
    {
        // The loop dispatches messages in 10 ms slices so that receiver can run and fill received.
        const auto end = juce::Time::getMillisecondCounter() + juce::uint32(timeoutMs);
        while (received.isEmpty() && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        return !received.isEmpty();
    }

    juce::File folder, socket;
    juce::StringArray received;
    // Appends each delivered path. Tests clear received before each case that counts entries.
    InstanceChannel::Receiver receiver = [this](const juce::String& p) { received.add(p); };
};

/** A client that sends one byte of a proper request now and then, never finishing
    in time; it notes when the channel closed its connection. */
class DrippingClient
{
public:
    // The thread sends the request one byte at a time and sleeps everyMs in 10 ms steps, so a set
    // stop is noticed within about 10 ms. The loop ends on stop, on a failed send once the channel
    // has closed the connection, or after the last byte. MSG_NOSIGNAL keeps a send to a closed
    // peer from raising SIGPIPE. The request is 33 bytes, so at 1500 ms a byte it would take about
    // 49.5 s to finish.
    DrippingClient(int connectedFd, int everyMs)
        : fd(connectedFd)
        , thread(
              [this, everyMs]
              {
                  const std::string request = "korvana-instance-1\nopen\n/slow.kvn";
                  const auto start = juce::Time::getMillisecondCounterHiRes();
                  for (const char byte : request)
                  {
                      if (stop || ::send(fd, &byte, 1, MSG_NOSIGNAL) != 1)
                          break;
                      for (int waited = 0; waited < everyMs && !stop; waited += 10)
                          juce::Thread::sleep(10);
                  }
                  // closedAfter is written however the loop ended, including when the destructor
                  // set stop.
                  closedAfter = juce::Time::getMillisecondCounterHiRes() - start;
              })
    {
    }

    // stop is set before join so the thread leaves within one 10 ms sleep instead of dripping out
    // the rest of the request. The descriptor is closed only once the thread can no longer send on
    // it.
    ~DrippingClient()
    {
        stop = true;
        thread.join();
        ::close(fd);
    }

    // Both fields are atomic because the test thread writes stop and reads closedAfter while the
    // client thread runs. closedAfter stays -1 until the thread has finished.
    std::atomic<bool> stop{false};
    std::atomic<double> closedAfter{-1.0};

private:
    int fd;
    std::thread thread;
};

TEST_F(InstanceChannelHardeningTest, SlowAndCrowdingClientsHoldNobodyUp)
{
    // The crowd cases open up to 1000 client sockets in this process, on top of the channel's own.
    // So the soft descriptor limit is raised to 1200 when the hard limit allows it. If it cannot
    // be raised, clients that fail to connect are simply skipped.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_cur < 1200 && limit.rlim_max >= 1200)
    {
        limit.rlim_cur = 1200;
        setrlimit(RLIMIT_NOFILE, &limit);
    }

    struct Case
    {
        const char* name;
        int drippers; // each sends a byte every 1.5 s
        int idle;     // connections that send nothing at all
    };
    // The cases are one dripper alone, 1000 idle connections, and 3 drippers together with 500
    // idle connections.
    const Case cases[] = {
        {"one client dripping a byte every 1.5 s", 1, 0},
        {"a thousand connections at once", 0, 1000},
        {"both", 3, 500},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        received.clear();
        // A new channel is made for each case. It is destroyed at the end of the iteration, after
        // its clients have gone, so the next case can listen on the same path.
        InstanceChannel channel;
        ASSERT_TRUE(channel.listen(socket, receiver));

        std::vector<std::unique_ptr<DrippingClient>> drippers;
        for (int i = 0; i < c.drippers; ++i)
        {
            const int fd = connectClient();
            // Drippers connect with blocking sockets, so every one of them must get through.
            ASSERT_GE(fd, 0);
            drippers.push_back(std::make_unique<DrippingClient>(fd, 1500));
        }
        std::vector<int> idle;
        // Idle clients that find no place in the queue are dropped rather than failing the test.
        // The case therefore works with whatever queue length the channel chose.
        for (int i = 0; i < c.idle; ++i)
            if (const int fd = connectClient(true); fd >= 0)
                idle.push_back(fd);

        // A second start still gets through, well within its own time.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        // The handover must succeed within 3000 ms while every slow and idle connection is still
        // open. RecordProperty stores the elapsed milliseconds in the test output under the case
        // name with spaces replaced by underscores.
        EXPECT_TRUE(InstanceChannel::handOver(socket, "/wanted.kvn", 3000));
        RecordProperty(
            juce::String(c.name).replaceCharacter(' ', '_').toStdString(),
            juce::String(juce::Time::getMillisecondCounterHiRes() - start, 0).toStdString());
        ASSERT_TRUE(waitForRequest());
        EXPECT_EQ(received, juce::StringArray("/wanted.kvn"));

        // Every slow client is cut off once its time is up, long before it is done.
        for (auto& dripper : drippers)
        {
            // Waits up to 10 s for each dripper's thread to end. A closedAfter below 5000 ms,
            // against about 49.5 s for the whole request, shows the channel cut the client off on
            // its own deadline.
            const auto until = juce::Time::getMillisecondCounterHiRes() + 10000;
            while (dripper->closedAfter < 0 && juce::Time::getMillisecondCounterHiRes() < until)
                juce::Thread::sleep(10);
            EXPECT_GE(dripper->closedAfter, 0.0);
            EXPECT_LT(dripper->closedAfter, 5000.0);
        }
        for (const int fd : idle)
            ::close(fd);
        drippers.clear();
        // Only the handed-over path arrived, so no partial request from a dripper was delivered.
        EXPECT_EQ(received.size(), 1) << "nothing slow got through";
    }
}

TEST_F(InstanceChannelHardeningTest, ALiveProgramsSocketIsNeverTakenOver)
{
    InstanceChannel first;
    ASSERT_TRUE(first.listen(socket, receiver));
    // The inode is taken now so that an equal value later proves the failed second listen neither
    // removed nor rebound the socket.
    const auto inode = socketInode();

    // However busy the first program is, the second gets neither the lock nor the
    // socket's name.
    const int busy = connectClient();
    DrippingClient dripper(busy, 1500);
    // A second lock on the same path within this process reports heldElsewhere while the first
    // channel holds it.
    InstanceLock lock(socket);
    EXPECT_EQ(lock.getState(), InstanceLock::State::heldElsewhere);
    InstanceChannel second;
    EXPECT_FALSE(second.listen(socket, receiver));
    EXPECT_EQ(socketInode(), inode);

    EXPECT_TRUE(InstanceChannel::handOver(socket, "/still-first.kvn"));
    ASSERT_TRUE(waitForRequest());
    EXPECT_EQ(received, juce::StringArray("/still-first.kvn"));

    // Once the first has gone, the name is free for the next.
    dripper.stop = true;
    first.close();
    EXPECT_TRUE(lock.tryTake());
}

TEST_F(InstanceChannelHardeningTest, ASecondStartHandsOverWaitsForAStartingProgramOrTakesOver)
{
    struct Case
    {
        const char* name;
        // holder receives the lock owned in this process and the channel, and plays one of four
        // programs: listening at once, listening after 400 ms, never listening, or dropping the
        // lock after 300 ms.
        std::function<void(std::unique_ptr<InstanceLock>&, InstanceChannel&)> holder;
        InstanceChannel::SecondStart expected;
    };
    const Case cases[] = {
        {"a program that listens",
         [this](auto& lock, auto& channel)
         { ASSERT_TRUE(channel.listen(std::move(lock), receiver)); },
         InstanceChannel::SecondStart::handedOver},
        {"a program still starting, listening a moment later",
         [this](auto& lock, auto& channel)
         {
             // release hands the raw lock to the timer callback, which wraps it again for listen.
             // The lock stays held during the 400 ms gap, so the second start sees a program that
             // is still starting.
             auto* owned = lock.release();
             juce::Timer::callAfterDelay(
                 400, [this, owned, &channel]
                 { channel.listen(std::unique_ptr<InstanceLock>(owned), receiver); });
         },
         InstanceChannel::SecondStart::handedOver},
        {"a program that took the lock and hangs", [](auto&, auto&) {},
         InstanceChannel::SecondStart::failed},
        {"a program that ends while the second start waits",
         [](auto& lock, auto&) { juce::Timer::callAfterDelay(300, [&lock] { lock = nullptr; }); },
         InstanceChannel::SecondStart::claimed},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts with this process holding the lock. The InstanceLock made after it
        // reports heldElsewhere, and that state is what handOverOrClaim starts from.
        auto holderLock = std::make_unique<InstanceLock>(socket);
        ASSERT_TRUE(holderLock->isOwned());
        InstanceChannel channel;
        c.holder(holderLock, channel);

        InstanceLock lock(socket);
        ASSERT_EQ(lock.getState(), InstanceLock::State::heldElsewhere);
        std::atomic<int> outcome{-1};
        // handOverOrClaim blocks for up to 1500 ms, so it runs on its own thread. The test thread
        // meanwhile dispatches messages so the cases' timers and the channel's deliveries can run.
        // An outcome of -1 means not finished yet.
        std::thread secondStart(
            [&] { outcome = int(InstanceChannel::handOverOrClaim(lock, "/doc.kvn", 1500)); });
        const auto until = juce::Time::getMillisecondCounter() + 10000;
        while (outcome < 0 && juce::Time::getMillisecondCounter() < until)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        secondStart.join();
        EXPECT_EQ(outcome, int(c.expected));
        // The second start's lock ends up owned exactly when the outcome is claimed. A hanging
        // holder gives failed, not a takeover.
        EXPECT_EQ(lock.isOwned(), c.expected == InstanceChannel::SecondStart::claimed);
        channel.close();
    }
}

TEST_F(InstanceChannelHardeningTest, FoldersThatAreNotPrivateAreRefusedWithTheReason)
{
    struct Case
    {
        const char* name;
        // make builds or names the socket's folder inside the fixture folder. owned says whether
        // InstanceLock may take the socket there.
        std::function<juce::File(const juce::File& base)> make; // the socket's folder
        bool owned;
    };
    const Case cases[] = {
        {"missing: made private", [](const juce::File& base) { return base.getChildFile("new"); },
         true},
        {"open to everyone",
         [](const juce::File& base)
         {
             const auto f = base.getChildFile("squatted");
             mkdir(f.getFullPathName().toRawUTF8(), 0777);
             // chmod follows mkdir because mkdir's mode is narrowed by the umask, while chmod sets
             // the exact bits.
             chmod(f.getFullPathName().toRawUTF8(), 0777);
             return f;
         },
         false},
        {"readable by the group",
         [](const juce::File& base)
         {
             const auto f = base.getChildFile("group");
             mkdir(f.getFullPathName().toRawUTF8(), 0750);
             chmod(f.getFullPathName().toRawUTF8(), 0750);
             return f;
         },
         false},
        {"a link to a private folder",
         [](const juce::File& base)
         {
             const auto target = base.getChildFile("target");
             mkdir(target.getFullPathName().toRawUTF8(), 0700);
             const auto link = base.getChildFile("link");
             // The link points to a private folder and is still refused, so the socket's folder
             // itself must not be a link.
             symlink(target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8());
             return link;
         },
         false},
        {"a file",
         [](const juce::File& base)
         {
             const auto f = base.getChildFile("plain");
             f.replaceWithText("x");
             return f;
         },
         false},
        {"someone else's",
         [](const juce::File& base)
         {
             const auto f = base.getChildFile("theirs");
             mkdir(f.getFullPathName().toRawUTF8(), 0700);
             // Only root can hand the folder to another user and group. Without root the folder
             // stays the test user's own and private, which is why owned is geteuid() != 0.
             if (geteuid() == 0)
             {
                 EXPECT_EQ(chown(f.getFullPathName().toRawUTF8(), 65534, 65534), 0);
             }
             return f;
         },
         geteuid() != 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto place = c.make(folder);
        // place is the folder under test, and target is the socket path inside it.
        const auto target = place.getChildFile("instance");
        {
            // The lock lives in an inner scope so it is released before the channel tries the same
            // path. On refusal, getProblem must name the folder's full path.
            InstanceLock lock(target);
            EXPECT_EQ(lock.isOwned(), c.owned);
            if (!c.owned)
            {
                EXPECT_EQ(lock.getState(), InstanceLock::State::refused);
                EXPECT_TRUE(lock.getProblem().contains(place.getFullPathName()))
                    << lock.getProblem();
            }
        }
        InstanceChannel channel;
        EXPECT_EQ(channel.listen(target, receiver), c.owned);
        // With 300 ms to wait, a handover succeeds only where the channel could listen.
        EXPECT_EQ(InstanceChannel::handOver(target, "/a.kvn", 300), c.owned);
        if (c.owned)
        {
            struct stat info
            {
            };
            ASSERT_EQ(lstat(place.getFullPathName().toRawUTF8(), &info), 0);
            // The lower nine permission bits must be exactly 0700, and this includes the folder
            // the lock created itself.
            EXPECT_EQ(info.st_mode & 0777, 0700u);
        }
    }
}

// chunks are fed to add in order, and closed says whether finish follows. request is the text
// expected after the greeting line.
struct ReaderCase
{
    const char* name;
    std::vector<std::string> chunks;
    bool closed; // the client closed its side after the chunks
    InstanceRequestReader::State state;
    std::string request;
};

TEST(InstanceRequestReader, GathersARequestAndTurnsStrangersAwayAtOnce)
{
    using State = InstanceRequestReader::State;
    const std::string greeting = InstanceRequestReader::greeting;
    // The byte-by-byte case spells the greeting as "korvana-instance-1\n". A first byte that
    // breaks the greeting, or a wrong greeting, is refused without finish. A greeting cut short is
    // refused once finished, and an unfinished request stays reading. In "just within the limit",
    // greeting plus the request totals exactly maxRequestBytes and completes. maxRequestBytes
    // bytes after the greeting exceed it.
    const ReaderCase cases[] = {
        {"whole", {greeting + "show"}, true, State::complete, "show"},
        {"byte by byte",
         {"k", "orvana-inst", "ance-1\n", "open\n/a", ".kvn"},
         true,
         State::complete,
         "open\n/a.kvn"},
        {"not closed yet", {greeting + "show"}, false, State::reading, "show"},
        {"a wrong first byte", {"x"}, false, State::refused, ""},
        {"a wrong greeting", {"korvana-instance-2\n"}, false, State::refused, ""},
        {"the greeting cut short", {"korvana-inst"}, true, State::refused, ""},
        {"only the greeting", {greeting}, true, State::complete, ""},
        {"just within the limit",
         {greeting, std::string(InstanceRequestReader::maxRequestBytes - greeting.size(), 'a')},
         true,
         State::complete,
         std::string(InstanceRequestReader::maxRequestBytes - greeting.size(), 'a')},
        {"one byte over",
         {greeting, std::string(InstanceRequestReader::maxRequestBytes, 'a')},
         true,
         State::refused,
         ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        InstanceRequestReader reader;
        for (const auto& chunk : c.chunks)
            reader.add(chunk.data(), chunk.size());
        if (c.closed)
            reader.finish();
        EXPECT_EQ(reader.getState(), c.state);
        // getRequest is compared only for readers that were not refused.
        if (c.state != State::refused)
        {
            EXPECT_EQ(reader.getRequest(), c.request);
        }
    }
}

} // namespace
} // namespace korvana
