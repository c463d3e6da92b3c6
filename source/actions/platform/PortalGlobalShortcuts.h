#pragma once

#include "actions/platform/PortalBus.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace korvana
{

/** System-wide shortcuts through the desktop portal
    (org.freedesktop.portal.GlobalShortcuts), the way a Wayland desktop offers them:
    the program names its shortcuts with a description and a preferred key, the
    desktop lets the user confirm or change the keys in its own settings, and
    reports each press. Presses arrive on the portal's own thread. */
class PortalGlobalShortcuts
{
public:
    static constexpr const char* interfaceName = "org.freedesktop.portal.GlobalShortcuts";

    struct Shortcut
    {
        juce::String id;
        juce::String description;
        /** In the shortcuts notation, "CTRL+SHIFT+F5"; empty to leave it to the user. */
        juce::String preferredTrigger;

        bool operator==(const Shortcut& other) const
        {
            return id == other.id && description == other.description &&
                   preferredTrigger == other.preferredTrigger;
        }
    };

    using Activated = std::function<void(const juce::String& shortcutId)>;

    /** The interface version the session bus offers (0: none). Blocks up to timeoutMs. */
    static unsigned getAvailableVersion(int timeoutMs = 5000);

    /** Connects; null without a session bus. */
    static std::unique_ptr<PortalGlobalShortcuts> open(Activated activated);
    ~PortalGlobalShortcuts();

    /** Binds the shortcuts in a new session (the former one closes) unless they are
        the ones already bound. Any thread. */
    void bind(std::vector<Shortcut> shortcuts);

    /** Whether the desktop has accepted a binding. */
    bool isBound() const noexcept { return bound.load(); }

private:
    explicit PortalGlobalShortcuts(Activated activated);

    // The portal's thread:
    void rebind(PortalBus& bus, std::vector<Shortcut> shortcuts);
    void closeSession(PortalBus& bus);
    void bindInSession(PortalBus& bus, unsigned thisAttempt);

    Activated activated;
    std::vector<Shortcut> current; // the portal's thread only
    bool haveCurrent = false;
    std::string sessionHandle;
    unsigned attempt = 0;
    int activatedSubscription = 0;
    std::atomic<bool> bound{false};
    std::unique_ptr<PortalBus> bus;

    JUCE_DECLARE_NON_COPYABLE(PortalGlobalShortcuts)
};

} // namespace korvana
