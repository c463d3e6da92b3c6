#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace korvana
{

/** Lets a second start of the program hand its request to the one already running
    (a double click on a document in the file manager, a drop on the launcher).

    The running program listens on a Unix socket in a folder only its user can
    enter ($XDG_RUNTIME_DIR/korvana, else /tmp/korvana-UID); a connection from another
    user is refused by its credentials. A request is one line: "open" and a document
    path, "show", or "action" and the name of a program action (`korvana --action`). A thread named
   "Instance Channel" accepts the connections and hands each request to the receiver on the message
   thread. */
class InstanceChannel : private juce::MessageListener
{
public:
    /** Called on the message thread with the document to open, or an empty string
        when the running program should only show itself. */
    using Receiver = std::function<void(const juce::String& documentPath)>;

    static constexpr int maxRequestBytes = 16384;

    InstanceChannel();
    ~InstanceChannel() override;

    /** The socket of this user's running program. */
    static juce::File getDefaultSocketPath();

    /** Sends the request to a program listening on the socket and waits for its
        answer. True when it took the request. */
    static bool handOver(const juce::File& socket, const juce::String& documentPath,
                         int timeoutMs = 3000);

    /** Sends an action name (`korvana --action NAME`) to the running program. True
        when it took the request. */
    static bool handOverAction(const juce::File& socket, const juce::String& actionName,
                               int timeoutMs = 3000);

    /** Called on the message thread with each action name a request carries. */
    void setActionReceiver(std::function<void(const juce::String& actionName)> receiver);

    /** Starts listening. False when the folder is not safe to use or another program
        already listens there. */
    bool listen(const juce::File& socket, Receiver receiver);

    /** Stops listening and removes the socket. */
    void close();

    bool isListening() const noexcept { return listenSocket >= 0; }

private:
    class Request;
    class ActionRequest;
    class Thread;

    static bool send(const juce::File& socket, const std::string& request, int timeoutMs);

    void handleMessage(const juce::Message& message) override;
    void serve();
    void answer(int connection);

    Receiver receiver;
    std::function<void(const juce::String&)> actionReceiver;
    juce::File socketFile;
    int listenSocket = -1;
    int wakePipe[2] = {-1, -1};
    std::unique_ptr<Thread> thread;

    JUCE_DECLARE_NON_COPYABLE(InstanceChannel)
};

} // namespace korvana
