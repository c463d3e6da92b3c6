/*
 * Passes one request from a second start of the program to the running one over a Unix socket. On
 * the client side, handOver and handOverAction build the body and send writes the greeting and
 * body within a deadline, closes its write side and waits for exactly "ok\n". On the server side,
 * listen binds the socket under the InstanceLock and starts a thread that runs serve, which polls
 * a wake pipe, the listening socket and each open connection. readFrom feeds the bytes to an
 * InstanceRequestReader and posts each complete request to the message thread, where handleMessage
 * calls the receivers. close writes to the wake pipe to end serve, then removes the socket before
 * letting go of the lock.
 */
#include "app/InstanceChannel.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvana
{

namespace
{
bool fillAddress(const juce::File& socket, sockaddr_un& address)
{
    const auto path = socket.getFullPathName().toStdString();
    // The path must leave room for the terminating zero that the zeroed address supplies, so a
    // path of sizeof(sun_path) characters is refused.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    return true;
}

/** JUCE's File takes a socket for a folder (it tests S_IFDIR as a bit mask), so
    sockets are removed here. */
bool removeSocket(const juce::File& socket)
{
    // A socket that is already gone counts as removed.
    return ::unlink(socket.getFullPathName().toRawUTF8()) == 0 || errno == ENOENT;
}

juce::uint32 now()
{
    return juce::Time::getMillisecondCounter();
}

/** Milliseconds left until the deadline, 0 once it has passed. */
int remaining(juce::uint32 deadline)
{
    // Unsigned subtraction cast to signed survives the counter wrapping: a deadline of 5 with the
    // counter at 0xFFFFFFFE gives 7 ms left, and a passed deadline comes out negative and gives 0.
    const auto left = static_cast<juce::int32>(deadline - now());
    return left > 0 ? int(left) : 0;
}

bool waitFor(int fd, short events, juce::uint32 deadline)
{
    for (;;)
    {
        pollfd p{fd, events, 0};
        // Once the deadline has passed the timeout is 0, so poll still checks once without
        // waiting.
        const int ready = poll(&p, 1, remaining(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        // False on timeout, on error, or when only other events such as a hang-up came back.
        return ready == 1 && (p.revents & events) != 0;
    }
}

bool sendAll(int fd, const std::string& text, juce::uint32 deadline)
{
    std::size_t sent = 0;
    while (sent < text.size())
    {
        if (!waitFor(fd, POLLOUT, deadline))
            return false;
        // MSG_NOSIGNAL turns a peer that has gone into an error here instead of a SIGPIPE; a
        // partial send carries on from the offset reached.
        const auto n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

/** Reads until the peer closes its side, up to the limit, within the deadline. */
bool receiveAll(int fd, std::string& text, std::size_t limit, juce::uint32 deadline)
{
    char buffer[1024];
    for (;;)
    {
        if (!waitFor(fd, POLLIN, deadline))
            return false;
        const auto n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n < 0)
            return false;
        // The peer closed its side: the reply is complete.
        if (n == 0)
            return true;
        text.append(buffer, std::size_t(n));
        // A reply longer than the limit fails, even if the peer would close soon after.
        if (text.size() > limit)
            return false;
    }
}
} // namespace

class InstanceChannel::Request : public juce::Message
{
public:
    explicit Request(juce::String path)
        : documentPath(std::move(path))
    {
    }

    const juce::String documentPath;
};

class InstanceChannel::ActionRequest : public juce::Message
{
public:
    explicit ActionRequest(juce::String name)
        : actionName(std::move(name))
    {
    }

    const juce::String actionName;
};

class InstanceChannel::Thread : public juce::Thread
{
public:
    explicit Thread(InstanceChannel& channelToServe)
        : juce::Thread("Instance Channel")
        , channel(channelToServe)
    {
    }

    void run() override { channel.serve(); }

private:
    InstanceChannel& channel;
};

struct InstanceChannel::Connection
{
    int fd = -1;
    // An absolute reading of the millisecond counter, set when the connection is accepted.
    juce::uint32 deadline = 0;
    InstanceRequestReader reader;
};

InstanceChannel::InstanceChannel() = default;

InstanceChannel::~InstanceChannel()
{
    close();
}

juce::File InstanceChannel::getDefaultSocketPath()
{
    const auto runtime = juce::SystemStats::getEnvironmentVariable("XDG_RUNTIME_DIR", {});
    // Only an absolute XDG_RUNTIME_DIR is used; otherwise an effective user id of 1000 gives
    // /tmp/korvana-1000/instance.
    const auto base = runtime.startsWithChar('/')
                          ? juce::File(runtime).getChildFile("korvana")
                          : juce::File("/tmp").getChildFile("korvana-" + juce::String(geteuid()));
    return base.getChildFile("instance");
}

// An empty path becomes "show", which parseRequest on the receiving side turns back into an empty
// path.
bool InstanceChannel::handOver(const juce::File& socket, const juce::String& documentPath,
                               int timeoutMs)
{
    // The path is the rest of the request, so it may hold any character.
    return send(socket,
                documentPath.isEmpty() ? std::string("show")
                                       : "open\n" + documentPath.toStdString(),
                timeoutMs);
}

bool InstanceChannel::handOverAction(const juce::File& socket, const juce::String& actionName,
                                     int timeoutMs)
{
    return send(socket, "action\n" + actionName.toStdString(), timeoutMs);
}

void InstanceChannel::setActionReceiver(std::function<void(const juce::String&)> r)
{
    actionReceiver = std::move(r);
}

bool InstanceChannel::send(const juce::File& socket, const std::string& body, int timeoutMs)
{
    sockaddr_un address;
    // Nothing is sent unless the socket's folder is a private one of this user.
    if (!InstanceLock::isPrivateFolder(socket.getParentDirectory()) ||
        !fillAddress(socket, address))
        return false;

    // Not blocking: a program whose queue of connections is full must not hold the
    // second start beyond its timeout.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;

    const auto deadline = now() + juce::uint32(juce::jmax(0, timeoutMs));
    bool taken = false;
    // On this non-blocking socket any connect result other than 0, such as a full queue, counts as
    // not taken.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
    {
        const std::string request = InstanceRequestReader::greeting + body;
        std::string reply;
        // Shutting the write side tells the server the request has ended; the server answers only
        // once its reader is done, so the reply must be exactly "ok\n" within 64 bytes.
        taken = sendAll(fd, request, deadline) && ::shutdown(fd, SHUT_WR) == 0 &&
                receiveAll(fd, reply, 64, deadline) && reply == "ok\n";
    }
    ::close(fd);
    return taken;
}

InstanceChannel::SecondStart InstanceChannel::handOverOrClaim(InstanceLock& lock,
                                                              const juce::String& documentPath,
                                                              int timeoutMs)
{
    const auto deadline = now() + juce::uint32(juce::jmax(0, timeoutMs));
    for (;;)
    {
        // Taking the lock first means a program that has ended is replaced at once instead of
        // being waited for.
        if (lock.tryTake())
            return SecondStart::claimed;
        const int left = remaining(deadline);
        if (left == 0)
            return SecondStart::failed;
        // Each attempt gets at most 3000 ms: with timeoutMs 5000 the first try may use 3000 and a
        // second the remaining time, less the pauses.
        if (handOver(lock.getSocket(), documentPath, juce::jmin(left, 3000)))
            return SecondStart::handedOver;
        // Pauses up to 100 ms between attempts; once the deadline has passed the pause is 0, the
        // lock is tried once more and the loop returns failed.
        juce::Thread::sleep(juce::jmin(remaining(deadline), 100));
    }
}

bool InstanceChannel::parseRequest(const std::string& request, juce::String& documentPath)
{
    // Cleared first, so a false return always leaves the path empty.
    documentPath.clear();
    // "open" with nothing after it is refused, and only exactly "show" is accepted, with no
    // trailing newline.
    if (request.compare(0, 5, "open\n") == 0 && request.size() > 5)
    {
        documentPath = juce::String::fromUTF8(request.data() + 5, int(request.size() - 5));
        return documentPath.isNotEmpty();
    }
    return request == "show";
}

bool InstanceChannel::listen(const juce::File& socket, Receiver receiverToUse)
{
    // The lock tries to take itself as it is built, so listen below refuses it when another
    // program holds it.
    return listen(std::make_unique<InstanceLock>(socket), std::move(receiverToUse));
}

bool InstanceChannel::listen(std::unique_ptr<InstanceLock> lockToHold, Receiver receiverToUse)
{
    // A second listen replaces the first, closing its socket and lock.
    close();

    sockaddr_un address;
    if (lockToHold == nullptr || !lockToHold->isOwned() ||
        !fillAddress(lockToHold->getSocket(), address))
        return false;

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;

    // The name is ours: a socket there was left by a program that ended without
    // cleaning up.
    const auto& socket = lockToHold->getSocket();
    // Removing before binding is needed because bind fails on a name that already exists.
    if (!removeSocket(socket) ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        ::close(fd);
        return false;
    }

    // On failure here the socket just bound is removed again; the lock passed in is dropped when
    // this call returns, which closes its file and lets go of it.
    if (::listen(fd, SOMAXCONN) != 0 || pipe2(wakePipe, O_CLOEXEC) != 0)
    {
        ::close(fd);
        removeSocket(socket);
        return false;
    }

    // All members are set before the thread starts, since serve reads listenSocket and wakePipe.
    receiver = std::move(receiverToUse);
    lock = std::move(lockToHold);
    listenSocket = fd;
    thread = std::make_unique<Thread>(*this);
    thread->startThread();
    return true;
}

void InstanceChannel::close()
{
    if (thread != nullptr)
    {
        thread->signalThreadShouldExit();
        const char wake = 1;
        // Without this byte serve could stay in a poll with no timeout while it has no open
        // connections.
        [[maybe_unused]] const auto written = ::write(wakePipe[1], &wake, 1);
        thread->stopThread(2000);
        thread = nullptr;
    }
    for (int& fd : wakePipe)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    if (listenSocket >= 0)
    {
        ::close(listenSocket);
        listenSocket = -1;
        // Removed while the lock is still held: nobody else can have bound it.
        removeSocket(lock->getSocket());
    }
    // The lock goes last, after the socket has been removed.
    lock = nullptr;
}

void InstanceChannel::serve()
{
    std::vector<Connection> connections;
    std::vector<pollfd> fds;

    while (!thread->threadShouldExit())
    {
        fds.clear();
        // fds[0] is the wake pipe, fds[1] the listening socket and fds[i + 2] belongs to
        // connections[i]; the loops below depend on that order.
        fds.push_back({wakePipe[0], POLLIN, 0});
        fds.push_back({listenSocket, POLLIN, 0});
        int timeout = -1;
        for (const auto& connection : connections)
        {
            fds.push_back({connection.fd, POLLIN, 0});
            const int left = remaining(connection.deadline);
            // The poll waits no longer than the nearest deadline, and without limit when there are
            // no connections: 120 and 40 ms left give a 40 ms wait.
            timeout = timeout < 0 ? left : juce::jmin(timeout, left);
        }

        if (poll(fds.data(), nfds_t(fds.size()), timeout) < 0)
        {
            if (errno == EINTR)
                continue;
            // Any other poll error ends the thread.
            break;
        }
        if ((fds[0].revents & POLLIN) != 0)
            break;

        // What has arrived is read before deadlines are judged, so a request that
        // came in time is served however late this thread got to run.
        std::vector<Connection> open;
        for (std::size_t i = 0; i < connections.size(); ++i)
        {
            auto& connection = connections[i];
            // Any returned event counts, hang-ups and errors included, so readFrom sees the end or
            // the failure and closes the connection.
            const bool ready = fds[i + 2].revents != 0;
            if ((ready && readFrom(connection)) || remaining(connection.deadline) == 0)
                ::close(connection.fd);
            else
                open.push_back(std::move(connection));
        }
        connections.swap(open);

        // New connections are accepted after the list is rebuilt; they have no entry in fds until
        // the next round.
        if ((fds[1].revents & POLLIN) != 0)
            acceptWaiting(connections);
    }

    for (const auto& connection : connections)
        ::close(connection.fd);
}

void InstanceChannel::acceptWaiting(std::vector<Connection>& connections)
{
    for (;;)
    {
        // The loop empties the queue: on the non-blocking socket accept fails once no connection
        // is waiting.
        const int fd = ::accept4(listenSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;

        ucred peer{};
        socklen_t length = sizeof(peer);
        // A peer whose user id differs from this program's effective user id is dropped unread.
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != geteuid())
        {
            ::close(fd);
            continue;
        }

        Connection connection;
        connection.fd = fd;
        // The deadline counts from acceptance, so a client has connectionDeadlineMs for its whole
        // request.
        connection.deadline = now() + connectionDeadlineMs;
        // A client usually has its whole request there by now.
        if (readFrom(connection))
        {
            ::close(fd);
            continue;
        }

        if (int(connections.size()) >= maxConnections)
        {
            // The oldest has had the most time: it goes for the newest.
            ::close(connections.front().fd);
            connections.erase(connections.begin());
        }
        connections.push_back(std::move(connection));
    }
}

bool InstanceChannel::readFrom(Connection& connection)
{
    char buffer[2048];
    for (;;)
    {
        const auto n = ::recv(connection.fd, buffer, sizeof(buffer), 0);
        // Nothing more to read yet keeps the connection open; any other error ends it.
        if (n < 0)
            return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;

        // End of stream lets the reader judge what it has; otherwise the bytes are added to it.
        const auto state =
            n == 0 ? connection.reader.finish() : connection.reader.add(buffer, std::size_t(n));
        // A refused request is closed without an answer.
        if (state == InstanceRequestReader::State::refused)
            return true;
        if (state == InstanceRequestReader::State::complete)
        {
            const auto request = connection.reader.getRequest();
            juce::String path;
            bool understood = true;
            // "action" with an empty name is not taken as an action; parseRequest then refuses it,
            // so no "ok" is sent and the client's send returns false.
            if (request.compare(0, 7, "action\n") == 0 && request.size() > 7)
                postMessage(new ActionRequest(
                    juce::String::fromUTF8(request.data() + 7, int(request.size() - 7))));
            else if (parseRequest(request, path))
                postMessage(new Request(path));
            else
                understood = false;
            if (understood)
            {
                // Sent without waiting and its result ignored: a client that does not read the
                // answer only loses the answer.
                [[maybe_unused]] const auto sent =
                    ::send(connection.fd, "ok\n", 3, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            return true;
        }
    }
}

void InstanceChannel::handleMessage(const juce::Message& message)
{
    // A "show" request arrives here with an empty path, as Receiver describes.
    if (auto* request = dynamic_cast<const Request*>(&message))
        if (receiver)
            receiver(request->documentPath);
    if (auto* action = dynamic_cast<const ActionRequest*>(&message))
        if (actionReceiver)
            actionReceiver(action->actionName);
}

} // namespace korvana
