#include "app/InstanceChannel.h"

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
constexpr const char* greeting = "korvana-instance-1";

/** The folder must be ours, a real folder, and closed to everyone else. */
bool isPrivateFolder(const juce::File& folder)
{
    struct stat info
    {
    };
    if (lstat(folder.getFullPathName().toRawUTF8(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

bool makePrivateFolder(const juce::File& folder)
{
    if (!folder.getParentDirectory().isDirectory())
        return false;
    if (mkdir(folder.getFullPathName().toRawUTF8(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(folder);
}

bool fillAddress(const juce::File& socket, sockaddr_un& address)
{
    const auto path = socket.getFullPathName().toStdString();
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
    return ::unlink(socket.getFullPathName().toRawUTF8()) == 0 || errno == ENOENT;
}

bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    return poll(&p, 1, timeoutMs) == 1 && (p.revents & events) != 0;
}

bool sendAll(int fd, const std::string& text, int timeoutMs)
{
    std::size_t sent = 0;
    while (sent < text.size())
    {
        if (!waitFor(fd, POLLOUT, timeoutMs))
            return false;
        const auto n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

/** Reads until the peer closes its side, up to the limit. */
bool receiveAll(int fd, std::string& text, std::size_t limit, int timeoutMs)
{
    char buffer[1024];
    for (;;)
    {
        if (!waitFor(fd, POLLIN, timeoutMs))
            return false;
        const auto n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        text.append(buffer, std::size_t(n));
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

InstanceChannel::InstanceChannel() = default;

InstanceChannel::~InstanceChannel()
{
    close();
}

juce::File InstanceChannel::getDefaultSocketPath()
{
    const auto runtime = juce::SystemStats::getEnvironmentVariable("XDG_RUNTIME_DIR", {});
    const auto base = runtime.startsWithChar('/')
                          ? juce::File(runtime).getChildFile("korvana")
                          : juce::File("/tmp").getChildFile("korvana-" + juce::String(geteuid()));
    return base.getChildFile("instance");
}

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
    if (!isPrivateFolder(socket.getParentDirectory()) || !fillAddress(socket, address))
        return false;

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;

    bool taken = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
    {
        const std::string request = std::string(greeting) + "\n" + body;
        std::string reply;
        taken = sendAll(fd, request, timeoutMs) && ::shutdown(fd, SHUT_WR) == 0 &&
                receiveAll(fd, reply, 64, timeoutMs) && reply == "ok\n";
    }
    ::close(fd);
    return taken;
}

bool InstanceChannel::listen(const juce::File& socket, Receiver receiverToUse)
{
    close();

    sockaddr_un address;
    if (!makePrivateFolder(socket.getParentDirectory()) || !fillAddress(socket, address))
        return false;

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;

    auto bindIt = [&]
    { return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0; };
    if (!bindIt())
    {
        // A socket left behind by a program that ended without cleaning up answers
        // nobody; one that answers belongs to a running program.
        if (errno != EADDRINUSE || handOver(socket, {}, 500) || !removeSocket(socket) || !bindIt())
        {
            ::close(fd);
            return false;
        }
    }

    if (::listen(fd, 8) != 0 || pipe2(wakePipe, O_CLOEXEC) != 0)
    {
        ::close(fd);
        removeSocket(socket);
        return false;
    }

    receiver = std::move(receiverToUse);
    socketFile = socket;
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
        removeSocket(socketFile);
    }
}

void InstanceChannel::serve()
{
    while (!thread->threadShouldExit())
    {
        pollfd fds[2] = {{listenSocket, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if ((fds[1].revents & POLLIN) != 0)
            return;
        if ((fds[0].revents & POLLIN) == 0)
            continue;

        const int connection = ::accept4(listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0)
        {
            answer(connection);
            ::close(connection);
        }
    }
}

void InstanceChannel::answer(int connection)
{
    ucred peer{};
    socklen_t length = sizeof(peer);
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
        peer.uid != geteuid())
        return;

    std::string text;
    if (!receiveAll(connection, text, maxRequestBytes, 2000))
        return;

    const std::string header = std::string(greeting) + "\n";
    if (text.compare(0, header.size(), header) != 0)
        return;
    const auto request = text.substr(header.size());

    juce::String path;
    if (request.compare(0, 7, "action\n") == 0 && request.size() > 7)
    {
        postMessage(
            new ActionRequest(juce::String::fromUTF8(request.data() + 7, int(request.size() - 7))));
        sendAll(connection, "ok\n", 2000);
        return;
    }
    if (request.compare(0, 5, "open\n") == 0 && request.size() > 5)
        path = juce::String::fromUTF8(request.data() + 5, int(request.size() - 5));
    else if (request != "show")
        return;

    postMessage(new Request(path));
    sendAll(connection, "ok\n", 2000);
}

void InstanceChannel::handleMessage(const juce::Message& message)
{
    if (auto* request = dynamic_cast<const Request*>(&message))
        if (receiver)
            receiver(request->documentPath);
    if (auto* action = dynamic_cast<const ActionRequest*>(&message))
        if (actionReceiver)
            actionReceiver(action->actionName);
}

} // namespace korvana
