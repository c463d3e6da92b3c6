#pragma once

#include "actions/platform/InputBackend.h"
#include "actions/platform/InputBackendSwitch.h"
#include "actions/platform/PortalRemoteDesktop.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace korvana
{

/** Chooses, makes and replaces the backend that synthesised input goes through
    (XTest, the desktop portal or uinput), by the "inputBackend" preference and what
    the session offers, and says which one is active and why.

    XTest gets the stuck-key guard (InputGuard) when an executable for it is given;
    the portal and uinput backends release what they hold by themselves when their
    session or device goes. Under XWayland the portal and uinput backends read the
    pointer position and displays from X. apply and reconnect run on the message
    thread. */
class InputBackendManager
{
public:
    struct Options
    {
        /** Where the portal's restore token is kept (any thread). */
        std::function<juce::String()> loadRestoreToken;
        std::function<void(const juce::String&)> saveRestoreToken;
        /** The status changed (any thread). */
        std::function<void()> statusChanged;
        /** The executable started as the guard, and the guard's state file; an empty
            executable starts no guard. */
        juce::File guardExecutable, guardStateFile;
        const char* uinputNode = "/dev/uinput";
    };

    explicit InputBackendManager(Options options);
    ~InputBackendManager();

    /** The platform that NativeInput posts through: it forwards to the active
        backend, and stays valid while the backend changes. */
    std::unique_ptr<InputPlatform> createPlatform();

    /** Chooses by the preference and makes that backend the active one. */
    void apply(int preference);

    /** Asks the desktop portal again (after a refusal); reopens any other backend. */
    void reconnect();

    struct Status
    {
        InputBackend active = InputBackend::x11;
        juce::String reason;
        bool warning = false;
        /** Only for the portal backend. */
        PortalRemoteDesktop::State portalState = PortalRemoteDesktop::State::connecting;
    };
    Status getStatus() const;

    /** One line for the user: the backend and its state, translated. */
    static juce::String describe(const Status& status);

private:
    std::unique_ptr<InputPlatform> make(InputBackend backend, juce::String& problem);
    InputBackendFacts readFacts(int preference);
    void portalStateChanged(PortalRemoteDesktop::State state);

    Options options;
    std::shared_ptr<InputBackendSwitch> platformSwitch;
    PortalRemoteDesktop* portal = nullptr; // inside the switch's active backend
    int lastPreference = 0;
    unsigned portalVersion = 0;

    mutable std::mutex statusLock;
    Status status;

    JUCE_DECLARE_NON_COPYABLE(InputBackendManager)
};

} // namespace korvana
