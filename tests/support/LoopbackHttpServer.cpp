/*
 * Serves fixed HTTP answers on the loopback interface for tests. The constructor binds port 0 so
 * the system picks a free port, reads that port back, and starts a serving thread. That thread
 * polls the listener and hands each accepted socket to a thread of its own, which reads the
 * request head, records the path and writes the answer set through setAnswer. Held answers wait on
 * a condition variable until release() or destruction.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvana::test
{

LoopbackHttpServer::LoopbackHttpServer()
{
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    // If any step fails, port stays 0 and no thread starts, so url() gives a port-0 address that
    // nothing answers.
    if (listener < 0 ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener, 8) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port = ntohs(address.sin_port);
    thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // Set before release() so that woken connection threads see it and drop held replies instead
    // of sending them.
    stopping = true;
    release();
    // Joining the serving thread also joins every connection thread, and only then is the listener
    // closed.
    if (thread.joinable())
        thread.join();
    if (listener >= 0)
        close(listener);
}

void LoopbackHttpServer::setAnswer(const std::string& path, Answer answerToGive)
{
    const std::lock_guard<std::mutex> guard(lock);
    answers[path] = std::move(answerToGive);
}

std::string LoopbackHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

void LoopbackHttpServer::release()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        released = true;
    }
    releasedCondition.notify_all();
}

std::vector<std::string> LoopbackHttpServer::getRequests() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return requests;
}

void LoopbackHttpServer::serve()
{
    while (!stopping)
    {
        pollfd fd{listener, POLLIN, 0};
        // The 50 ms timeout bounds how long the loop takes to notice stopping.
        if (poll(&fd, 1, 50) <= 0)
            continue;
        const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Each connection on a thread of its own, so that a held answer holds only it.
        connections.emplace_back(
            [this, client]
            {
                answer(client);
                close(client);
            });
    }
    for (auto& connection : connections)
        connection.join();
}

void LoopbackHttpServer::answer(int client)
{
    // The request head, read until its blank line (or 2 seconds).
    std::string head;
    char buffer[1024];
    // The body is never read; a client that stays silent for 2 seconds or closes early gets no
    // reply.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384)
    {
        pollfd fd{client, POLLIN, 0};
        if (poll(&fd, 1, 2000) <= 0)
            return;
        const auto got = read(client, buffer, sizeof(buffer));
        if (got <= 0)
            return;
        head.append(buffer, (size_t)got);
    }

    // The path is the text between the first two spaces: "GET /a?b=1 HTTP/1.1" gives "/a?b=1", so
    // a query string must match a key exactly.
    const auto firstSpace = head.find(' ');
    const auto secondSpace = head.find(' ', firstSpace + 1);
    const auto path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);

    Answer reply;
    {
        std::unique_lock<std::mutex> guard(lock);
        requests.push_back(path);
        const auto found = answers.find(path);
        // An unknown path is still recorded and gets 404 with body "not found".
        reply = found != answers.end() ? found->second : Answer{404, "not found", "", false};
        // released is never reset, so after one release() later held answers go out at once.
        if (reply.held)
            releasedCondition.wait(guard, [this] { return released || stopping.load(); });
    }
    // At shutdown a held reply is dropped and the connection closes unanswered.
    if (stopping && reply.held)
        return;

    const auto text = "HTTP/1.1 " + std::to_string(reply.status) + " Answer\r\n" +
                      "Content-Type: application/json\r\n" +
                      "Content-Length: " + std::to_string(reply.body.size()) + "\r\n" +
                      reply.extraHeaders + "Connection: close\r\n\r\n" + reply.body;
    size_t sent = 0;
    while (sent < text.size())
    {
        // MSG_NOSIGNAL stops a client that closed early from raising SIGPIPE; the loop resends
        // after partial writes.
        const auto wrote = send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0)
            return;
        sent += (size_t)wrote;
    }
}

} // namespace korvana::test
