#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvana::test
{

/** A small HTTP/1.1 server on 127.0.0.1 (a free port) for tests: each path answers
    with a fixed status, headers and body; a path can be held (the answer waits
    until release() or the server's end). One connection at a time, each closed
    after its answer. Only ever listens on the loopback interface. */
class LoopbackHttpServer
{
public:
    struct Answer
    {
        int status = 200;
        std::string body;
        std::string extraHeaders; ///< each line ending in "\r\n"
        bool held = false;        ///< wait for release() before answering
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();

    void setAnswer(const std::string& path, Answer answer);

    /** http://127.0.0.1:PORT + path */
    std::string url(const std::string& path) const;

    /** Lets held answers go. */
    void release();

    /** The paths requested so far. */
    std::vector<std::string> getRequests() const;

private:
    void serve();
    void answer(int client);

    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex lock;
    std::condition_variable releasedCondition;
    bool released = false;
    std::map<std::string, Answer> answers;
    std::vector<std::string> requests;
    std::vector<std::thread> connections; // the serving thread's only
    std::thread thread;
};

} // namespace korvana::test
