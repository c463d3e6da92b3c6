#include "actions/platform/PortalBus.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace korvana
{
namespace
{
constexpr uint64_t callTimeoutUsec = 30ull * 1000 * 1000;
constexpr uint64_t inOrderTimeoutUsec = 1000ull * 1000;
/** How long the end of the connection waits for input calls still queued. */
constexpr uint64_t drainTimeoutUsec = 2000ull * 1000;

uint64_t monotonicUsec()
{
    timespec clock{};
    clock_gettime(CLOCK_MONOTONIC, &clock);
    return (uint64_t)clock.tv_sec * 1000000u + (uint64_t)clock.tv_nsec / 1000u;
}

/** The sender part of request and session paths: the unique name without its
    colon, dots as underscores. */
std::string senderPathPart(sd_bus* bus)
{
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(bus, &unique) < 0 || unique == nullptr)
        return {};
    std::string name = unique[0] == ':' ? unique + 1 : unique;
    for (auto& c : name)
        if (c == '.')
            c = '_';
    return name;
}
} // namespace

struct PortalBus::Pending
{
    PortalBus* owner = nullptr;
    std::string token;
    ResponseHandler handler;
    sd_bus_slot* match = nullptr;
    sd_bus_slot* call = nullptr;
};

struct PortalBus::Subscription
{
    SignalHandler handler;
    sd_bus_slot* slot = nullptr;
};

class PortalBus::Thread : public juce::Thread
{
public:
    Thread(PortalBus& b, const juce::String& name)
        : juce::Thread(name)
        , owner(b)
    {
    }
    void run() override { owner.run(); }

private:
    PortalBus& owner;
};

unsigned PortalBus::probeVersion(const char* interfaceName, int timeoutMs)
{
    sd_bus* probe = nullptr;
    if (sd_bus_open_user(&probe) < 0)
        return 0;

    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error{}; // SD_BUS_ERROR_NULL, without its C compound literal
    unsigned version = 0;
    if (sd_bus_message_new_method_call(probe, &call, service, objectPath,
                                       "org.freedesktop.DBus.Properties", "Get") >= 0 &&
        sd_bus_message_append(call, "ss", interfaceName, "version") >= 0 &&
        sd_bus_call(probe, call, (uint64_t)juce::jmax(1, timeoutMs) * 1000, &error, &reply) >= 0)
    {
        uint32_t value = 0;
        if (sd_bus_message_read(reply, "v", "u", &value) >= 0)
            version = value;
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    sd_bus_flush_close_unref(probe);
    return version;
}

PortalBus::PortalBus(juce::String threadName)
    : thread(std::make_unique<Thread>(*this, threadName))
{
}

PortalBus::~PortalBus()
{
    if (thread->isThreadRunning())
    {
        thread->signalThreadShouldExit();
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeFd, &one, sizeof(one));
        thread->stopThread(10000);
    }
    for (auto& [token, p] : pending)
    {
        sd_bus_slot_unref(p->match);
        sd_bus_slot_unref(p->call);
    }
    pending.clear();
    for (auto& [id, s] : subscriptions)
        sd_bus_slot_unref(s->slot);
    subscriptions.clear();
    sd_bus_slot_unref(inOrderInFlight);
    inOrderInFlight = nullptr;
    for (auto* call : inOrder)
        sd_bus_message_unref(call);
    inOrder.clear();
    if (bus != nullptr)
        bus = sd_bus_flush_close_unref(bus);
    if (wakeFd >= 0)
        close(wakeFd);
}

bool PortalBus::open()
{
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0 || sd_bus_open_user(&bus) < 0)
        return false;
    uniqueNamePath = senderPathPart(bus);
    if (uniqueNamePath.empty())
        return false;
    registerApplication();
    thread->startThread();
    return true;
}

void PortalBus::registerApplication()
{
    // Only a program the portal cannot identify otherwise registers; a portal
    // without the registry (before 1.19.4) answers with an error, which is fine.
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error{}; // SD_BUS_ERROR_NULL, without its C compound literal
    if (sd_bus_message_new_method_call(bus, &call, service, objectPath,
                                       "org.freedesktop.host.portal.Registry", "Register") >= 0 &&
        sd_bus_message_append(call, "sa{sv}", applicationId, 0) >= 0)
        sd_bus_call(bus, call, 5ull * 1000 * 1000, &error, &reply);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
}

void PortalBus::post(Task task)
{
    {
        const std::lock_guard<std::mutex> guard(tasksLock);
        tasks.push_back(std::move(task));
    }
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wakeFd, &one, sizeof(one));
}

void PortalBus::runTasks()
{
    for (;;)
    {
        std::vector<Task> batch;
        {
            const std::lock_guard<std::mutex> guard(tasksLock);
            batch.swap(tasks);
        }
        if (batch.empty())
            return;
        for (auto& task : batch)
            task(*this);
    }
}

void PortalBus::run()
{
    while (!thread->threadShouldExit())
    {
        runTasks();
        int r = 0;
        while ((r = sd_bus_process(bus, nullptr)) > 0)
        {
        }
        if (r < 0)
            break; // the bus went away
        if (!waitForWork())
            break;
    }
    // What was posted before the end still leaves (a session's Close, say).
    runTasks();
    drainInOrder();
    sd_bus_flush(bus);
}

bool PortalBus::waitForWork()
{
    uint64_t deadline = UINT64_MAX;
    sd_bus_get_timeout(bus, &deadline);
    int timeoutMs = -1;
    if (deadline != UINT64_MAX)
    {
        const auto now = monotonicUsec();
        timeoutMs =
            deadline <= now ? 0 : (int)std::min<uint64_t>((deadline - now + 999) / 1000, 60000);
    }

    pollfd fds[2] = {};
    fds[0].fd = sd_bus_get_fd(bus);
    fds[0].events = (short)sd_bus_get_events(bus);
    fds[1].fd = wakeFd;
    fds[1].events = POLLIN;
    const int r = poll(fds, 2, timeoutMs);
    if (r < 0 && errno != EINTR)
        return false;
    if (r > 0 && (fds[1].revents & POLLIN) != 0)
    {
        uint64_t count = 0;
        [[maybe_unused]] const auto got = read(wakeFd, &count, sizeof(count));
    }
    return true;
}

std::string PortalBus::newToken(const char* prefix)
{
    return std::string(prefix) + std::to_string(getpid()) + "_" + std::to_string(++tokenCounter);
}

sd_bus_message* PortalBus::newCall(const char* interfaceName, const char* member)
{
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, service, objectPath, interfaceName, member) < 0)
        return nullptr;
    return call;
}

void PortalBus::request(sd_bus_message* call, const std::string& token, ResponseHandler handler)
{
    auto p = std::make_unique<Pending>();
    p->owner = this;
    p->token = token;
    p->handler = std::move(handler);
    auto* raw = p.get();
    pending[token] = std::move(p);

    const auto path = "/org/freedesktop/portal/desktop/request/" + uniqueNamePath + "/" + token;
    const auto rule = "type='signal',interface='org.freedesktop.portal.Request',member='Response',"
                      "path='" +
                      path + "'";
    if (call == nullptr || sd_bus_add_match(bus, &raw->match, rule.c_str(), onResponse, raw) < 0 ||
        sd_bus_call_async(bus, &raw->call, call, onCallReply, raw, callTimeoutUsec) < 0)
        finish(raw, 2, nullptr);
    sd_bus_message_unref(call);
}

void PortalBus::send(sd_bus_message* call)
{
    if (call == nullptr)
        return;
    sd_bus_message_set_expect_reply(call, 0);
    sd_bus_send(bus, call, nullptr);
    sd_bus_message_unref(call);
}

void PortalBus::sendInOrder(sd_bus_message* call, bool droppable)
{
    if (call == nullptr)
        return;
    if (droppable && inOrder.size() >= maxQueuedInOrder)
    {
        sd_bus_message_unref(call);
        return;
    }
    inOrder.push_back(call);
    sendNextInOrder();
}

void PortalBus::sendNextInOrder()
{
    while (inOrderInFlight == nullptr && !inOrder.empty())
    {
        auto* call = inOrder.front();
        inOrder.pop_front();
        if (sd_bus_call_async(bus, &inOrderInFlight, call, onInOrderReply, this,
                              inOrderTimeoutUsec) < 0)
            inOrderInFlight = nullptr; // not sent: the next one goes
        sd_bus_message_unref(call);
    }
}

int PortalBus::onInOrderReply(sd_bus_message*, void* userData, sd_bus_error*)
{
    // An answer, an error or the timeout: either way the next call may leave.
    auto* self = static_cast<PortalBus*>(userData);
    self->inOrderInFlight = sd_bus_slot_unref(self->inOrderInFlight);
    self->sendNextInOrder();
    return 0;
}

void PortalBus::drainInOrder()
{
    const auto deadline = monotonicUsec() + drainTimeoutUsec;
    while (inOrderInFlight != nullptr || !inOrder.empty())
    {
        const auto now = monotonicUsec();
        if (now >= deadline)
            return;
        const int r = sd_bus_process(bus, nullptr);
        if (r < 0)
            return;
        if (r == 0)
            sd_bus_wait(bus, deadline - now);
    }
}

void PortalBus::finish(Pending* p, unsigned code, sd_bus_message* results)
{
    const auto it = pending.find(p->token);
    if (it == pending.end())
        return;
    auto owned = std::move(it->second);
    pending.erase(it);
    sd_bus_slot_unref(owned->match);
    sd_bus_slot_unref(owned->call);
    if (owned->handler)
        owned->handler(code, results);
}

int PortalBus::onResponse(sd_bus_message* message, void* userData, sd_bus_error*)
{
    auto* p = static_cast<Pending*>(userData);
    uint32_t code = 2;
    if (sd_bus_message_read(message, "u", &code) < 0)
        p->owner->finish(p, 2, nullptr);
    else
        p->owner->finish(p, code, message);
    return 0;
}

int PortalBus::onCallReply(sd_bus_message* message, void* userData, sd_bus_error*)
{
    // The call returns the request's path; only a failed call ends the request here.
    auto* p = static_cast<Pending*>(userData);
    if (sd_bus_message_is_method_error(message, nullptr))
        p->owner->finish(p, 2, nullptr);
    return 0;
}

int PortalBus::subscribe(const std::string& rule, SignalHandler handler)
{
    auto s = std::make_unique<Subscription>();
    s->handler = std::move(handler);
    if (sd_bus_add_match(bus, &s->slot, rule.c_str(), onSignal, s.get()) < 0)
        return 0;
    const int id = ++subscriptionCounter;
    subscriptions[id] = std::move(s);
    return id;
}

void PortalBus::unsubscribe(int subscription)
{
    const auto it = subscriptions.find(subscription);
    if (it == subscriptions.end())
        return;
    sd_bus_slot_unref(it->second->slot);
    subscriptions.erase(it);
}

int PortalBus::onSignal(sd_bus_message* message, void* userData, sd_bus_error*)
{
    auto* s = static_cast<Subscription*>(userData);
    if (s->handler)
        s->handler(message);
    return 0;
}

void PortalBus::readDictionary(
    sd_bus_message* message, const std::function<void(const std::string&, sd_bus_message*)>& entry)
{
    if (message == nullptr || sd_bus_message_enter_container(message, 'a', "{sv}") <= 0)
        return;
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0)
    {
        const char* key = nullptr;
        if (sd_bus_message_read(message, "s", &key) < 0)
            break;
        const char* contents = nullptr;
        sd_bus_message_peek_type(message, nullptr, &contents);
        if (contents != nullptr && sd_bus_message_enter_container(message, 'v', contents) > 0)
        {
            entry(key != nullptr ? key : "", message);
            // What the reader left unread is passed over.
            if (sd_bus_message_at_end(message, 0) == 0)
                sd_bus_message_skip(message, nullptr);
            sd_bus_message_exit_container(message);
        }
        else
        {
            sd_bus_message_skip(message, "v");
        }
        sd_bus_message_exit_container(message);
    }
    sd_bus_message_exit_container(message);
}

bool PortalBus::readUnsigned(sd_bus_message* variant, unsigned& value)
{
    char type = 0;
    if (sd_bus_message_peek_type(variant, &type, nullptr) <= 0 || type != 'u')
    {
        sd_bus_message_skip(variant, nullptr);
        return false;
    }
    uint32_t v = 0;
    if (sd_bus_message_read(variant, "u", &v) < 0)
        return false;
    value = v;
    return true;
}

bool PortalBus::readText(sd_bus_message* variant, std::string& value)
{
    char type = 0;
    if (sd_bus_message_peek_type(variant, &type, nullptr) <= 0 || (type != 's' && type != 'o'))
    {
        sd_bus_message_skip(variant, nullptr);
        return false;
    }
    const char* text = nullptr;
    const char signature[2] = {type, 0};
    if (sd_bus_message_read(variant, signature, &text) < 0 || text == nullptr)
        return false;
    value = text;
    return true;
}

} // namespace korvana
