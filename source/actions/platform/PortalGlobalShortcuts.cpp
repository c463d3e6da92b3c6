#include "actions/platform/PortalGlobalShortcuts.h"

#include <systemd/sd-bus.h>

namespace korvana
{

unsigned PortalGlobalShortcuts::getAvailableVersion(int timeoutMs)
{
    return PortalBus::probeVersion(interfaceName, timeoutMs);
}

std::unique_ptr<PortalGlobalShortcuts> PortalGlobalShortcuts::open(Activated activated)
{
    std::unique_ptr<PortalGlobalShortcuts> portal(new PortalGlobalShortcuts(std::move(activated)));
    if (!portal->bus->open())
        return {};

    portal->bus->post(
        [p = portal.get()](PortalBus& b)
        {
            const auto rule = std::string("type='signal',interface='") + interfaceName +
                              "',member='Activated',path='" + PortalBus::objectPath + "'";
            p->activatedSubscription = b.subscribe(
                rule,
                [p](sd_bus_message* message)
                {
                    const char* session = nullptr;
                    const char* id = nullptr;
                    if (sd_bus_message_read(message, "os", &session, &id) < 0 ||
                        session == nullptr || id == nullptr || p->sessionHandle != session)
                        return;
                    if (p->activated)
                        p->activated(juce::String::fromUTF8(id));
                });
        });
    return portal;
}

PortalGlobalShortcuts::PortalGlobalShortcuts(Activated a)
    : activated(std::move(a))
    , bus(std::make_unique<PortalBus>("Desktop Portal Shortcuts"))
{
}

PortalGlobalShortcuts::~PortalGlobalShortcuts()
{
    bus->post([this](PortalBus& b) { closeSession(b); });
    bus = nullptr;
}

void PortalGlobalShortcuts::bind(std::vector<Shortcut> shortcuts)
{
    bus->post([this, list = std::move(shortcuts)](PortalBus& b) mutable
              { rebind(b, std::move(list)); });
}

void PortalGlobalShortcuts::closeSession(PortalBus& b)
{
    bound = false;
    if (sessionHandle.empty())
        return;
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(b.getBus(), &call, PortalBus::service, sessionHandle.c_str(),
                                       "org.freedesktop.portal.Session", "Close") >= 0)
        b.send(call);
    sessionHandle.clear();
}

void PortalGlobalShortcuts::rebind(PortalBus& b, std::vector<Shortcut> shortcuts)
{
    if (haveCurrent && shortcuts == current)
        return;
    current = std::move(shortcuts);
    haveCurrent = true;

    closeSession(b);
    const auto thisAttempt = ++attempt;
    const auto token = b.newToken("korvana_");
    const auto sessionToken = b.newToken("korvana_shortcuts_");
    auto* call = b.newCall(interfaceName, "CreateSession");
    if (call != nullptr)
        sd_bus_message_append(call, "a{sv}", 2, "handle_token", "s", token.c_str(),
                              "session_handle_token", "s", sessionToken.c_str());
    b.request(call, token,
              [this, &b, thisAttempt](unsigned code, sd_bus_message* results)
              {
                  if (thisAttempt != attempt || code != 0)
                      return;
                  std::string handle;
                  PortalBus::readDictionary(results,
                                            [&](const std::string& key, sd_bus_message* value)
                                            {
                                                if (key == "session_handle")
                                                    PortalBus::readText(value, handle);
                                            });
                  if (handle.empty())
                      return;
                  sessionHandle = handle;
                  bindInSession(b, thisAttempt);
              });
}

void PortalGlobalShortcuts::bindInSession(PortalBus& b, unsigned thisAttempt)
{
    const auto token = b.newToken("korvana_");
    auto* call = b.newCall(interfaceName, "BindShortcuts");
    if (call != nullptr)
    {
        sd_bus_message_append(call, "o", sessionHandle.c_str());
        sd_bus_message_open_container(call, 'a', "(sa{sv})");
        for (const auto& shortcut : current)
        {
            sd_bus_message_open_container(call, 'r', "sa{sv}");
            sd_bus_message_append(call, "s", shortcut.id.toRawUTF8());
            sd_bus_message_open_container(call, 'a', "{sv}");
            sd_bus_message_append(call, "{sv}", "description", "s",
                                  shortcut.description.toRawUTF8());
            if (shortcut.preferredTrigger.isNotEmpty())
                sd_bus_message_append(call, "{sv}", "preferred_trigger", "s",
                                      shortcut.preferredTrigger.toRawUTF8());
            sd_bus_message_close_container(call);
            sd_bus_message_close_container(call);
        }
        sd_bus_message_close_container(call);
        sd_bus_message_append(call, "sa{sv}", "", 1, "handle_token", "s", token.c_str());
    }
    b.request(call, token,
              [this, thisAttempt](unsigned code, sd_bus_message*)
              {
                  if (thisAttempt == attempt)
                      bound = code == 0;
              });
}

} // namespace korvana
