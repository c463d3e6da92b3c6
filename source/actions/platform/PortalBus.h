#pragma once

#include <juce_core/juce_core.h>

#include <systemd/sd-bus.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvana
{

/** A session-bus connection of its own for talking to the desktop portal
    (org.freedesktop.portal.Desktop), served by a thread of its own. Work reaches the
    bus as tasks that the thread runs in the order they were posted, so that calls
    made from several threads leave in order and sd-bus is used by one thread only.

    The portal's dialogs answer later: a call that opens a request gets its answer
    through the request's Response signal, which request() subscribes to before the
    call leaves. Before anything else the connection registers the program's
    application id with the portal's host registry where the portal has one (an
    unsandboxed program must, from portal 1.19.4 on); older portals lack it, which
    is fine. When the connection ends, the portal closes the sessions it opened. */
class PortalBus
{
public:
    static constexpr const char* service = "org.freedesktop.portal.Desktop";
    static constexpr const char* objectPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* applicationId = "org.korvana.Korvana";

    /** The version of a portal interface on the session bus, or 0 when there is no
        bus, no portal, or the desktop's backend does not offer the interface. Waits
        at most timeoutMs (the portal may have to be started). */
    static unsigned probeVersion(const char* interfaceName, int timeoutMs = 5000);

    using Task = std::function<void(PortalBus&)>;
    /** A Response: 0 granted, 1 the user cancelled, 2 refused or failed; results is
        the a{sv} of the answer, not yet entered (null when the call failed). */
    using ResponseHandler = std::function<void(unsigned code, sd_bus_message* results)>;
    using SignalHandler = std::function<void(sd_bus_message* message)>;

    explicit PortalBus(juce::String threadName);
    /** Runs the tasks still waiting, sends what they queued and closes the connection. */
    ~PortalBus();

    /** Connects to the session bus and starts the thread; false without a bus. */
    bool open();

    /** Any thread. */
    void post(Task task);

    // The bus thread only:
    sd_bus* getBus() const noexcept { return bus; }
    /** A fresh token for handle_token and session_handle_token options. */
    std::string newToken(const char* prefix);
    /** Subscribes to the Response of the request made with token, then sends the
        call. The handler runs once (with code 2 and no results when the call itself
        fails). The call message is unreferenced. */
    void request(sd_bus_message* call, const std::string& token, ResponseHandler handler);
    /** Sends a call whose answer nobody waits for. The message is unreferenced. */
    void send(sd_bus_message* call);
    /** Sends a call once every call sent this way before it has been answered. The
        portal serves calls on several threads of its own, so calls sent back to back
        can reach the desktop in another order: a key's release before its press, which
        leaves the key down. A call unanswered within a second lets the next one go.
        While more than maxQueuedInOrder calls wait, a droppable call is dropped (a
        frozen desktop must not make the queue grow for good); the rest always wait.
        The message is unreferenced. */
    void sendInOrder(sd_bus_message* call, bool droppable);
    static constexpr size_t maxQueuedInOrder = 512;
    /** Calls handler for every signal matching the rule until unsubscribed. */
    int subscribe(const std::string& rule, SignalHandler handler);
    void unsubscribe(int subscription);
    /** A new method call to the portal, or null. */
    sd_bus_message* newCall(const char* interfaceName, const char* member);

    /** Reads an a{sv} dictionary (the message positioned at it); entry is called with
        each key and the message positioned inside the value's variant. */
    static void
    readDictionary(sd_bus_message* message,
                   const std::function<void(const std::string&, sd_bus_message*)>& entry);
    /** Reads the variant's value as an unsigned number or as a string or object path;
        false when it has another type. */
    static bool readUnsigned(sd_bus_message* variant, unsigned& value);
    static bool readText(sd_bus_message* variant, std::string& value);

private:
    class Thread;
    struct Pending;
    struct Subscription;

    void run();
    void runTasks();
    bool waitForWork();
    void registerApplication();
    void finish(Pending* pending, unsigned code, sd_bus_message* results);
    void sendNextInOrder();
    void drainInOrder();
    static int onResponse(sd_bus_message* message, void* userData, sd_bus_error* error);
    static int onCallReply(sd_bus_message* message, void* userData, sd_bus_error* error);
    static int onSignal(sd_bus_message* message, void* userData, sd_bus_error* error);
    static int onInOrderReply(sd_bus_message* message, void* userData, sd_bus_error* error);

    std::string uniqueNamePath;
    sd_bus* bus = nullptr;
    int wakeFd = -1;
    unsigned tokenCounter = 0;
    int subscriptionCounter = 0;
    std::unique_ptr<Thread> thread;

    std::mutex tasksLock;
    std::vector<Task> tasks;

    std::map<std::string, std::unique_ptr<Pending>> pending;
    std::map<int, std::unique_ptr<Subscription>> subscriptions;

    std::deque<sd_bus_message*> inOrder; // waiting for the call in flight
    sd_bus_slot* inOrderInFlight = nullptr;

    JUCE_DECLARE_NON_COPYABLE(PortalBus)
};

} // namespace korvana
