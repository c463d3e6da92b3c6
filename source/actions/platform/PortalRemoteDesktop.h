#pragma once

#include "actions/platform/EvdevSink.h"
#include "actions/platform/PortalBus.h"

#include <atomic>
#include <functional>
#include <memory>

namespace korvana
{

/** Input through the desktop portal's remote desktop session
    (org.freedesktop.portal.RemoteDesktop): the desktop asks the user once whether
    Korvana may control the keyboard and pointer, and then takes keys by their
    kernel key codes, buttons, relative pointer steps and wheel detents.

    Where the portal keeps permissions (interface version 2), the session asks to be
    remembered and the desktop hands out a restore token, which the next start
    presents so the user is not asked again. When the user refuses, or the desktop
    ends the session, input stays off until reconnect() asks again. Closing the
    session (also by the program ending: the bus connection goes) makes the
    compositor release whatever it held.

    Input calls come from the gesture dispatch thread and leave in order through
    the portal's own thread, each once the portal has answered the one before (it
    serves calls on several threads and would otherwise pass them on in any order);
    they are dropped while no session runs. */
class PortalRemoteDesktop : public EvdevSink
{
public:
    static constexpr const char* interfaceName = "org.freedesktop.portal.RemoteDesktop";
    static constexpr unsigned keyboard = 1, pointer = 2;

    enum class State
    {
        connecting, // waiting for the desktop (and the user's answer)
        started,    // input flows
        refused,    // the user said no
        failed,     // the desktop could not start a session
        closed      // the desktop ended the session
    };

    struct Options
    {
        /** The token a former session left (empty for none); and where a new one goes. */
        std::function<juce::String()> loadRestoreToken;
        std::function<void(const juce::String&)> saveRestoreToken;
        /** Every change of state, on the portal's thread. */
        std::function<void(State)> stateChanged;
    };

    /** The interface version the session bus offers (0: none). Blocks up to timeoutMs. */
    static unsigned getAvailableVersion(int timeoutMs = 5000);

    /** Connects and asks the desktop for a session; null without a session bus. */
    static std::unique_ptr<PortalRemoteDesktop> open(unsigned version, Options options);

    /** Closes the session. */
    ~PortalRemoteDesktop() override;

    State getState() const noexcept { return state.load(); }
    /** The device types the desktop allowed (keyboard 1, pointer 2). */
    unsigned getAllowedDevices() const noexcept { return allowed.load(); }
    unsigned getVersion() const noexcept { return version; }

    /** Closes the session, if any, and asks the desktop again. */
    void reconnect();

    void key(int evdevKey, bool down) override;
    void button(int evdevButton, bool down) override;
    void motion(int deltaX, int deltaY) override;
    void scroll(int verticalPixels, int horizontalPixels, int verticalClicks,
                int horizontalClicks) override;

private:
    PortalRemoteDesktop(unsigned version, Options options);

    // The portal's thread:
    void createSession(PortalBus& bus);
    void selectDevices(PortalBus& bus);
    void startSession(PortalBus& bus);
    void closeSession(PortalBus& bus);
    void setState(State newState);
    sd_bus_message* newNotify(PortalBus& bus, const char* member, unsigned device);

    const unsigned version;
    Options options;
    std::atomic<State> state{State::connecting};
    std::atomic<unsigned> allowed{0};
    std::string sessionHandle; // the portal's thread only
    int closedSubscription = 0;
    unsigned attempt = 0;
    std::unique_ptr<PortalBus> bus;

    JUCE_DECLARE_NON_COPYABLE(PortalRemoteDesktop)
};

} // namespace korvana
