#pragma once

#include "app/InstanceLock.h"
#include "app/InstanceRequestReader.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace korvana
{

/** Lets a second start of the program hand its request to the one already running
    (a double click on a document in the file manager, a drop on the launcher).

    The running program listens on a Unix socket in a folder only its user can
    enter ($XDG_RUNTIME_DIR/korvana, else /tmp/korvana-UID); a connection from another
    user is refused by its credentials. The name belongs to whoever holds the
    InstanceLock beside it. A request is one line: "open" and a document path,
    "show", or "action" and the name of a program action (`korvana --action`). A
    thread named "Instance Channel" serves many connections at once, each
    for at most connectionDeadlineMs in all (a client that sends slowly or not at
    all holds nobody up), and hands each request to the receiver on the message
    thread. */
class InstanceChannel : private juce::MessageListener
{
public:
    /** Called on the message thread with the document to open, or an empty string
        when the running program should only show itself. */
    using Receiver = std::function<void(const juce::String& documentPath)>;

    static constexpr std::size_t maxRequestBytes = InstanceRequestReader::maxRequestBytes;
    /** The whole time a connection may take, from its acceptance to its request. */
    static constexpr int connectionDeadlineMs = 500;
    /** Connections served at once; beyond it the oldest is dropped for the newest. */
    static constexpr int maxConnections = 64;

    InstanceChannel();
    ~InstanceChannel() override;

    /** The socket of this user's running program. */
    static juce::File getDefaultSocketPath();

    /** Sends the request to a program listening on the socket and waits for its
        answer, all within the timeout. True when it took the request. */
    static bool handOver(const juce::File& socket, const juce::String& documentPath,
                         int timeoutMs = 3000);

    /** Sends an action name (`korvana --action NAME`) to the running program. True
        when it took the request. */
    static bool handOverAction(const juce::File& socket, const juce::String& actionName,
                               int timeoutMs = 3000);

    /** Called on the message thread with each action name a request carries. */
    void setActionReceiver(std::function<void(const juce::String& actionName)> receiver);

    enum class SecondStart
    {
        handedOver, // the running program took the request
        claimed,    // no program holds the lock any more: the lock is now owned
        failed      // a program holds the lock but did not take the request in time
    };

    /** What a start does when a live program owns the lock: hands the request over,
        trying again while that program is still starting (its lock taken, its socket
        not yet there) until timeoutMs have passed, or takes the lock over once its
        program has gone. */
    static SecondStart handOverOrClaim(InstanceLock& lock, const juce::String& documentPath,
                                       int timeoutMs);

    /** The document path of a request ("open" and a path, "show" for none); false for
        anything else. */
    static bool parseRequest(const std::string& request, juce::String& documentPath);

    /** Starts listening, with the lock for the socket's name (taken here when not
        given). False when the lock is not owned (a live program holds it, or the
        folder is refused) or the socket cannot be made. */
    bool listen(const juce::File& socket, Receiver receiver);
    bool listen(std::unique_ptr<InstanceLock> lock, Receiver receiver);

    /** Stops listening, removes the socket and lets go of the lock. */
    void close();

    bool isListening() const noexcept { return listenSocket >= 0; }

private:
    class Request;
    class ActionRequest;
    class Thread;
    struct Connection;

    static bool send(const juce::File& socket, const std::string& body, int timeoutMs);

    void handleMessage(const juce::Message& message) override;
    void serve();
    /** Reads what has arrived; true when the connection is done with. */
    bool readFrom(Connection& connection);
    void acceptWaiting(std::vector<Connection>& connections);

    Receiver receiver;
    std::function<void(const juce::String&)> actionReceiver;
    std::unique_ptr<InstanceLock> lock;
    int listenSocket = -1;
    int wakePipe[2] = {-1, -1};
    std::unique_ptr<Thread> thread;

    JUCE_DECLARE_NON_COPYABLE(InstanceChannel)
};

} // namespace korvana
