/*
 * Owns one InputBackendSwitch for its whole life and swaps the backend inside it. apply reads the
 * session facts and lets chooseInputBackend decide. It then drops the old backend, builds the new
 * one and falls back to XTest when building fails. Every platform from createPlatform forwards
 * through that same switch, so each keeps working across swaps. status sits behind statusLock
 * because statusChanged is documented to fire on any thread while readers call getStatus. portal
 * points into the session owned by the active backend and is cleared whenever that backend is
 * dropped.
 */
#include "actions/platform/InputBackendManager.h"

#include "actions/platform/EvdevInputPlatform.h"
#include "actions/platform/InputGuard.h"
#include "actions/platform/SharedInputPlatform.h"
#include "actions/platform/UinputDevice.h"
#include "actions/platform/X11InputPlatform.h"

#include <iostream>

namespace korvana
{

// The switch starts with no backend, which it replaces with a no-op platform, so createPlatform is
// usable before the first apply.
InputBackendManager::InputBackendManager(Options o)
    : options(std::move(o))
    , platformSwitch(std::make_shared<InputBackendSwitch>(nullptr))
{
}

// Replacing with nullptr releases held input and destroys the backend while this object is still
// alive; the portal session's state callback captures this object. Clearing portal afterwards only
// drops a pointer into that destroyed session.
InputBackendManager::~InputBackendManager()
{
    // The backend goes before the callbacks it may still call.
    platformSwitch->replace(nullptr);
    portal = nullptr;
}

// Each call makes a new forwarder around the same switch, so every returned platform follows later
// apply calls.
std::unique_ptr<InputPlatform> InputBackendManager::createPlatform()
{
    return std::make_unique<SharedInputPlatform>(platformSwitch);
}

InputBackendFacts InputBackendManager::readFacts(int preference)
{
    InputBackendFacts facts;
    facts.waylandSession = InputBackendFacts::isWaylandSession();
    // Asking the portal may start it; only when its answer matters.
    const bool needPortal = preference == (int)InputBackend::portal ||
                            (facts.waylandSession && preference != (int)InputBackend::x11 &&
                             preference != (int)InputBackend::uinput);
    // The portal is asked when it is the explicit preference, or on Wayland for automatic and
    // unknown values. An X11 session on automatic skips it, since XTest is chosen there anyway.
    // portalVersion is kept for make, which opens the session at that version; 0 means not
    // offered.
    portalVersion = needPortal ? PortalRemoteDesktop::getAvailableVersion() : 0;
    facts.portalOffersRemoteDesktop = portalVersion > 0;
    // Checked on every apply whatever the preference, because the automatic and fallback paths may
    // pick uinput.
    facts.uinputWritable = UinputDevice::isNodeWritable(options.uinputNode);
    return facts;
}

std::unique_ptr<InputPlatform> InputBackendManager::make(InputBackend backend,
                                                         juce::String& problem)
{
    switch (backend)
    {
    case InputBackend::portal:
    {
        PortalRemoteDesktop::Options portalOptions;
        portalOptions.loadRestoreToken = options.loadRestoreToken;
        portalOptions.saveRestoreToken = options.saveRestoreToken;
        // The callback captures this, so the session must be gone before the manager is, which the
        // destructor ensures.
        portalOptions.stateChanged = [this](PortalRemoteDesktop::State s)
        { portalStateChanged(s); };
        auto session = PortalRemoteDesktop::open(portalVersion, std::move(portalOptions));
        if (session == nullptr)
        {
            problem = juce::translate("The session bus cannot be reached.");
            return {};
        }
        // Taken before the session moves into EvdevInputPlatform; it stays valid only while that
        // platform is the active backend.
        portal = session.get();
        return std::make_unique<EvdevInputPlatform>(std::move(session), X11InputPlatform::open());
    }
    case InputBackend::uinput:
    {
        juce::String error;
        auto device = UinputDevice::create(error, options.uinputNode);
        if (device == nullptr)
        {
            problem = error;
            return {};
        }
        return std::make_unique<EvdevInputPlatform>(std::move(device), X11InputPlatform::open());
    }
    case InputBackend::x11:
    case InputBackend::automatic:
    default:
    {
        auto x11 = X11InputPlatform::open();
        if (x11 == nullptr)
        {
            problem = juce::translate("The X display cannot be opened.");
            return {};
        }
        // A default File means no guard. A guard that fails to start is reported, and the XTest
        // platform is still returned without it.
        if (options.guardExecutable != juce::File())
        {
            if (auto guard = InputGuard::start(options.guardExecutable, options.guardStateFile))
                x11->setHeldInputObserver(std::move(guard));
            else
                std::cerr << "korvana: the guard against stuck keys could not be started\n";
        }
        return x11;
    }
    }
}

void InputBackendManager::apply(int preference)
{
    lastPreference = preference;
    // readFacts also sets portalVersion, which make reads in the portal case.
    auto choice = chooseInputBackend(preference, readFacts(preference));

    // The old backend goes first: a portal session or a device is not opened twice.
    platformSwitch->replace(nullptr);
    // Cleared together with the backend it pointed into.
    portal = nullptr;
    {
        // Reset before make, so any portal state reported while the new session opens lands in a
        // fresh record rather than the old backend's.
        const std::lock_guard<std::mutex> guard(statusLock);
        status = {};
        status.active = choice.backend;
    }

    juce::String problem;
    auto platform = make(choice.backend, problem);
    // A portal or uinput backend that cannot be made is tried once more as XTest, with the problem
    // added to the reason; a failed XTest is not retried. If XTest also fails, platform stays
    // null.
    if (platform == nullptr && choice.backend != InputBackend::x11)
    {
        choice.reason << " " << problem << " "
                      << juce::translate("X11 (XTest) is used instead; only X11 windows will see "
                                         "the input.");
        choice.backend = InputBackend::x11;
        choice.warning = true;
        platform = make(InputBackend::x11, problem);
    }

    {
        const std::lock_guard<std::mutex> guard(statusLock);
        status.active = choice.backend;
        // trim drops the stray spaces that the concatenation can leave at either end.
        status.reason = choice.reason.trim();
        status.warning = choice.warning;
    }
    // A null platform makes the switch install its no-op platform, so posting still works but does
    // nothing.
    platformSwitch->replace(std::move(platform));
    if (options.statusChanged)
        options.statusChanged();
}

void InputBackendManager::reconnect()
{
    // A portal session is asked again in place. Any other backend goes through apply again with
    // the last preference, which also chooses the backend anew.
    if (portal != nullptr)
        portal->reconnect();
    else
        apply(lastPreference);
}

void InputBackendManager::portalStateChanged(PortalRemoteDesktop::State state)
{
    {
        const std::lock_guard<std::mutex> guard(statusLock);
        status.portalState = state;
    }
    if (options.statusChanged)
        options.statusChanged();
}

InputBackendManager::Status InputBackendManager::getStatus() const
{
    const std::lock_guard<std::mutex> guard(statusLock);
    return status;
}

// Only the portal backend gets a state suffix; an unlisted state reads as failure.
juce::String InputBackendManager::describe(const Status& s)
{
    const auto name = getInputBackendName(s.active);
    if (s.active != InputBackend::portal)
        return name;

    switch (s.portalState)
    {
    case PortalRemoteDesktop::State::connecting:
        return name + ": " + juce::translate("waiting for the desktop's permission");
    case PortalRemoteDesktop::State::started:
        return name + ": " + juce::translate("allowed");
    case PortalRemoteDesktop::State::refused:
        return name + ": " + juce::translate("not allowed");
    case PortalRemoteDesktop::State::closed:
        return name + ": " + juce::translate("ended by the desktop");
    case PortalRemoteDesktop::State::failed:
    default:
        return name + ": " + juce::translate("the desktop could not start it");
    }
}

} // namespace korvana
