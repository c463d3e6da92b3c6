#include "actions/platform/PortalRemoteDesktop.h"

#include <systemd/sd-bus.h>

namespace korvana
{
namespace
{
constexpr unsigned persistUntilRevoked = 2;
constexpr unsigned pressed = 1, released = 0;
} // namespace

unsigned PortalRemoteDesktop::getAvailableVersion(int timeoutMs)
{
    return PortalBus::probeVersion(interfaceName, timeoutMs);
}

std::unique_ptr<PortalRemoteDesktop> PortalRemoteDesktop::open(unsigned version, Options options)
{
    std::unique_ptr<PortalRemoteDesktop> portal(
        new PortalRemoteDesktop(version, std::move(options)));
    if (!portal->bus->open())
        return {};
    portal->bus->post([p = portal.get()](PortalBus& b) { p->createSession(b); });
    return portal;
}

PortalRemoteDesktop::PortalRemoteDesktop(unsigned v, Options o)
    : version(v)
    , options(std::move(o))
    , bus(std::make_unique<PortalBus>("Desktop Portal Input"))
{
}

PortalRemoteDesktop::~PortalRemoteDesktop()
{
    bus->post([this](PortalBus& b) { closeSession(b); });
    bus = nullptr; // runs the close and ends the connection
}

void PortalRemoteDesktop::setState(State newState)
{
    state = newState;
    if (options.stateChanged)
        options.stateChanged(newState);
}

void PortalRemoteDesktop::reconnect()
{
    bus->post(
        [this](PortalBus& b)
        {
            closeSession(b);
            createSession(b);
        });
}

void PortalRemoteDesktop::closeSession(PortalBus& b)
{
    if (closedSubscription != 0)
        b.unsubscribe(closedSubscription);
    closedSubscription = 0;
    allowed = 0;
    if (sessionHandle.empty())
        return;

    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(b.getBus(), &call, PortalBus::service, sessionHandle.c_str(),
                                       "org.freedesktop.portal.Session", "Close") >= 0)
        b.sendInOrder(call, false); // after the input before it: a release first
    sessionHandle.clear();
}

void PortalRemoteDesktop::createSession(PortalBus& b)
{
    setState(State::connecting);
    const auto thisAttempt = ++attempt;
    const auto token = b.newToken("korvana_");
    const auto sessionToken = b.newToken("korvana_session_");
    auto* call = b.newCall(interfaceName, "CreateSession");
    if (call != nullptr)
        sd_bus_message_append(call, "a{sv}", 2, "handle_token", "s", token.c_str(),
                              "session_handle_token", "s", sessionToken.c_str());

    b.request(call, token,
              [this, &b, thisAttempt](unsigned code, sd_bus_message* results)
              {
                  if (thisAttempt != attempt)
                      return;
                  std::string handle;
                  PortalBus::readDictionary(results,
                                            [&](const std::string& key, sd_bus_message* value)
                                            {
                                                if (key == "session_handle")
                                                    PortalBus::readText(value, handle);
                                            });
                  if (code != 0 || handle.empty())
                  {
                      setState(code == 1 ? State::refused : State::failed);
                      return;
                  }
                  sessionHandle = handle;
                  const auto rule = "type='signal',interface='org.freedesktop.portal.Session',"
                                    "member='Closed',path='" +
                                    handle + "'";
                  closedSubscription =
                      b.subscribe(rule,
                                  [this](sd_bus_message*)
                                  {
                                      sessionHandle.clear();
                                      allowed = 0;
                                      // A refused session is closed too;
                                      // the refusal is what the user did.
                                      const auto now = state.load();
                                      if (now == State::started || now == State::connecting)
                                          setState(State::closed);
                                  });
                  selectDevices(b);
              });
}

void PortalRemoteDesktop::selectDevices(PortalBus& b)
{
    const auto thisAttempt = attempt;
    const auto token = b.newToken("korvana_");
    auto* call = b.newCall(interfaceName, "SelectDevices");
    if (call != nullptr)
    {
        sd_bus_message_append(call, "o", sessionHandle.c_str());
        sd_bus_message_open_container(call, 'a', "{sv}");
        sd_bus_message_append(call, "{sv}", "handle_token", "s", token.c_str());
        sd_bus_message_append(call, "{sv}", "types", "u", keyboard | pointer);
        if (version >= 2)
        {
            sd_bus_message_append(call, "{sv}", "persist_mode", "u", persistUntilRevoked);
            const auto restore =
                options.loadRestoreToken ? options.loadRestoreToken() : juce::String();
            if (restore.isNotEmpty())
                sd_bus_message_append(call, "{sv}", "restore_token", "s", restore.toRawUTF8());
        }
        sd_bus_message_close_container(call);
    }

    b.request(call, token,
              [this, &b, thisAttempt](unsigned code, sd_bus_message*)
              {
                  if (thisAttempt != attempt)
                      return;
                  if (code != 0)
                  {
                      setState(code == 1 ? State::refused : State::failed);
                      return;
                  }
                  startSession(b);
              });
}

void PortalRemoteDesktop::startSession(PortalBus& b)
{
    const auto thisAttempt = attempt;
    const auto token = b.newToken("korvana_");
    auto* call = b.newCall(interfaceName, "Start");
    if (call != nullptr)
        sd_bus_message_append(call, "osa{sv}", sessionHandle.c_str(), "", 1, "handle_token", "s",
                              token.c_str());

    b.request(call, token,
              [this, thisAttempt](unsigned code, sd_bus_message* results)
              {
                  if (thisAttempt != attempt)
                      return;
                  unsigned devices = 0;
                  std::string restore;
                  PortalBus::readDictionary(results,
                                            [&](const std::string& key, sd_bus_message* value)
                                            {
                                                if (key == "devices")
                                                    PortalBus::readUnsigned(value, devices);
                                                else if (key == "restore_token")
                                                    PortalBus::readText(value, restore);
                                            });
                  if (code != 0)
                  {
                      setState(code == 1 ? State::refused : State::failed);
                      return;
                  }
                  // Only a portal that keeps permissions hands out tokens worth keeping.
                  if (version >= 2 && !restore.empty() && options.saveRestoreToken)
                      options.saveRestoreToken(juce::String::fromUTF8(restore.c_str()));
                  allowed = devices;
                  setState(State::started);
              });
}

sd_bus_message* PortalRemoteDesktop::newNotify(PortalBus& b, const char* member, unsigned device)
{
    if (sessionHandle.empty() || state.load() != State::started || (allowed.load() & device) == 0)
        return nullptr;
    auto* call = b.newCall(interfaceName, member);
    if (call != nullptr)
        sd_bus_message_append(call, "oa{sv}", sessionHandle.c_str(), 0);
    return call;
}

void PortalRemoteDesktop::key(int evdevKey, bool down)
{
    bus->post(
        [this, evdevKey, down](PortalBus& b)
        {
            if (auto* call = newNotify(b, "NotifyKeyboardKeycode", keyboard))
            {
                sd_bus_message_append(call, "iu", (int32_t)evdevKey, down ? pressed : released);
                b.sendInOrder(call, down);
            }
        });
}

void PortalRemoteDesktop::button(int evdevButton, bool down)
{
    bus->post(
        [this, evdevButton, down](PortalBus& b)
        {
            if (auto* call = newNotify(b, "NotifyPointerButton", pointer))
            {
                sd_bus_message_append(call, "iu", (int32_t)evdevButton, down ? pressed : released);
                b.sendInOrder(call, down);
            }
        });
}

void PortalRemoteDesktop::motion(int deltaX, int deltaY)
{
    bus->post(
        [this, deltaX, deltaY](PortalBus& b)
        {
            if (auto* call = newNotify(b, "NotifyPointerMotion", pointer))
            {
                sd_bus_message_append(call, "dd", (double)deltaX, (double)deltaY);
                b.sendInOrder(call, true);
            }
        });
}

void PortalRemoteDesktop::scroll(int, int, int verticalClicks, int horizontalClicks)
{
    // Wheel detents, as a mouse wheel gives them: every desktop and every program,
    // native or XWayland, reads those, and the compositor adds the smooth motion of
    // a detent itself (posting that too would scroll twice).
    bus->post(
        [this, verticalClicks, horizontalClicks](PortalBus& b)
        {
            const std::pair<unsigned, int> axes[] = {{0u, verticalClicks}, {1u, horizontalClicks}};
            for (const auto& [axis, steps] : axes)
            {
                if (steps == 0)
                    continue;
                if (auto* call = newNotify(b, "NotifyPointerAxisDiscrete", pointer))
                {
                    sd_bus_message_append(call, "ui", axis, (int32_t)steps);
                    b.sendInOrder(call, true);
                }
            }
        });
}

} // namespace korvana
