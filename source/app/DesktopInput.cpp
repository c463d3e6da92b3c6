/*
 * Ties the program's settings to an InputBackendManager, which chooses how gestures reach the
 * desktop's keyboard and pointer. It turns the manager's status into log lines, texts and a
 * warning dialog. The manager's statusChanged callback only triggers an async update, so
 * handleAsyncUpdate reads the status on the message thread. There it tracks the portal's state and
 * asks the user to reconnect when the portal refuses, fails or closes. refusalShown limits that
 * dialog to one showing until the user reconnects, changes the preference or the portal starts. On
 * Wayland, hotkeys can go through the portal's global shortcuts.
 */
#include "app/DesktopInput.h"

#include "actions/HotKeyRegistry.h"
#include "actions/platform/PortalGlobalShortcuts.h"

#include <iostream>

namespace korvana
{

namespace
{
/** For the terminal, which is read in English whatever the interface language. */
const char* backendForLog(InputBackend backend)
{
    // automatic, and any value not listed, log as X11.
    switch (backend)
    {
    case InputBackend::portal:
        return "the desktop portal";
    case InputBackend::uinput:
        return "uinput";
    case InputBackend::x11:
    case InputBackend::automatic:
    default:
        return "X11 (XTest)";
    }
}

const char* portalStateForLog(PortalRemoteDesktop::State state)
{
    // failed and any state not listed share the last text.
    switch (state)
    {
    case PortalRemoteDesktop::State::refused:
        return "not allowed by the user";
    case PortalRemoteDesktop::State::closed:
        return "ended by the desktop";
    case PortalRemoteDesktop::State::started:
        return "allowed";
    case PortalRemoteDesktop::State::connecting:
        return "waiting";
    case PortalRemoteDesktop::State::failed:
    default:
        return "not started by the desktop";
    }
}
} // namespace

DesktopInput::DesktopInput(Options o)
    : options(std::move(o))
{
    // settings must be set, because the token callbacks and every preference call dereference it.
    jassert(options.settings != nullptr);
    // The token lambdas capture this plain pointer rather than this.
    auto* settings = options.settings;

    InputBackendManager::Options managerOptions;
    // The settings lock for themselves; the portal's thread reads and writes the token.
    managerOptions.loadRestoreToken = [settings] { return settings->getValue(restoreTokenKey); };
    managerOptions.saveRestoreToken = [settings](const juce::String& token)
    { settings->setValue(restoreTokenKey, token); };
    // Whatever thread reports the change, the async update moves its handling to the message
    // thread.
    managerOptions.statusChanged = [this] { triggerAsyncUpdate(); };
    managerOptions.guardExecutable = options.guardExecutable;
    managerOptions.guardStateFile = options.guardStateFile;
    manager = std::make_unique<InputBackendManager>(std::move(managerOptions));
}

DesktopInput::~DesktopInput()
{
    // The manager goes first, so it cannot trigger another update after the pending one is
    // cancelled.
    manager = nullptr;
    cancelPendingUpdate();
}

std::unique_ptr<InputPlatform> DesktopInput::createPlatform()
{
    return manager->createPlatform();
}

int DesktopInput::getPreference() const
{
    const auto value = options.settings->getIntValue(preferenceKey, 0);
    // Stored values outside 0..3 read as 0; for example, a stored 7 gives 0.
    return value >= 0 && value <= 3 ? value : 0;
}

void DesktopInput::applyPreference()
{
    manager->apply(getPreference());
    const auto status = manager->getStatus();
    std::cerr << "korvana: input through " << backendForLog(status.active)
              << (status.warning ? "; only X11 (XWayland) windows will see it" : "") << '\n';
}

void DesktopInput::setPreference(int backend)
{
    // Out-of-range choices become 0, the same value getPreference would read for them.
    if (backend < 0 || backend > 3)
        backend = 0;
    // A missing key also reads as 0, so the containsKey check makes a first choice of 0 still be
    // stored and applied.
    if (backend == options.settings->getIntValue(preferenceKey, 0) &&
        options.settings->containsKey(preferenceKey))
        return;
    options.settings->setValue(preferenceKey, backend);
    // A new backend can be refused again, so its refusal must be able to show.
    refusalShown = false;
    applyPreference();
}

void DesktopInput::reconnect()
{
    // Cleared so that a refusal after asking again shows its dialog.
    refusalShown = false;
    manager->reconnect();
}

InputBackendManager::Status DesktopInput::getStatus() const
{
    return manager->getStatus();
}

juce::String DesktopInput::getBackendText() const
{
    return InputBackendManager::describe(manager->getStatus());
}

juce::String DesktopInput::getReasonText() const
{
    return manager->getStatus().reason;
}

bool DesktopInput::hasWarning() const
{
    const auto status = manager->getStatus();
    // A portal that is neither started nor still connecting (refused, failed or closed) also
    // counts as a warning.
    return status.warning || (status.active == InputBackend::portal &&
                              status.portalState != PortalRemoteDesktop::State::started &&
                              status.portalState != PortalRemoteDesktop::State::connecting);
}

void DesktopInput::setUpHotKeys()
{
    // Desktop shortcuts are used only in a Wayland session where the portal offers global
    // shortcuts; otherwise nothing changes here.
    if (options.hotKeys == nullptr || !InputBackendFacts::isWaylandSession() ||
        PortalGlobalShortcuts::getAvailableVersion() == 0)
        return;
    auto* registry = options.hotKeys;
    // Each activated shortcut is handed to the registry by its id; if opening fails, the registry
    // is left as it was.
    if (auto shortcuts = PortalGlobalShortcuts::open([registry](const juce::String& id)
                                                     { registry->deliverAction(id); }))
        registry->useDesktopShortcuts(std::move(shortcuts));
}

juce::String DesktopInput::getHotKeyText() const
{
    if (options.hotKeys != nullptr && options.hotKeys->usesDesktopShortcuts())
        return juce::translate("Hotkeys are the desktop's global shortcuts: the desktop's own "
                               "settings show them and can change their keys.");
    if (InputBackendFacts::isWaylandSession())
        return juce::translate("Hotkeys work only while an X11 window has the focus. In the "
                               "desktop's keyboard settings, bind \"korvana --action NAME\" "
                               "instead (the help lists the names).");
    return juce::translate("Hotkeys are X11 key grabs; \"korvana --action NAME\" does the same "
                           "from anywhere.");
}

void DesktopInput::handleAsyncUpdate()
{
    const auto status = manager->getStatus();
    // When the portal is not the active backend, its state counts as connecting, which triggers
    // neither the dialog nor a reset.
    const auto portalState = status.active == InputBackend::portal
                                 ? status.portalState
                                 : PortalRemoteDesktop::State::connecting;
    // Only a change acts, so repeated reports of the same refused state do not ask again.
    if (portalState != lastPortalState)
    {
        lastPortalState = portalState;
        if (portalState == PortalRemoteDesktop::State::refused ||
            portalState == PortalRemoteDesktop::State::failed ||
            portalState == PortalRemoteDesktop::State::closed)
            askToReconnect();
        else if (portalState == PortalRemoteDesktop::State::started)
            refusalShown = false;
    }
    if (options.statusChanged)
        options.statusChanged();
}

void DesktopInput::askToReconnect()
{
    const auto state = manager->getStatus().portalState;
    std::cerr << "korvana: input through the desktop portal " << portalStateForLog(state)
              << "; gestures give no input until Edit > Reconnect Input\n";
    // The log line is written every time; the dialog shows once until reconnect, setPreference or
    // a started portal clears refusalShown.
    if (refusalShown)
        return;
    refusalShown = true;

    const auto message =
        (state == PortalRemoteDesktop::State::refused
             ? juce::translate("The desktop did not allow {product} to control the keyboard and "
                               "pointer.")
             : juce::translate("The desktop ended {product}'s control of the keyboard and "
                               "pointer.")) +
        "\n\n" +
        juce::translate("Gestures give no input until it is allowed. \"Reconnect Input\" asks "
                        "again; it is also in the Edit menu and in the preferences.");
    juce::AlertWindow::showOkCancelBox(
        juce::MessageBoxIconType::WarningIcon, juce::translate("Input Not Allowed"),
        message.replace("{product}", "Korvana"), juce::translate("Reconnect Input"),
        juce::translate("Not Now"), nullptr,
        juce::ModalCallbackFunction::create(
            [this](int result)
            {
                // 1 is the Reconnect Input button; Not Now or dismissing the box does nothing.
                if (result == 1)
                    reconnect();
            }));
}

} // namespace korvana
