#pragma once

#include "actions/platform/InputBackendManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace korvana
{

class HotKeyRegistry;

/** How Korvana's input and hotkeys reach this desktop: the input backend chosen by
    the "inputBackend" preference (XTest, the desktop portal or uinput; automatic by
    default), the portal's restore token kept in the settings ("portalRestoreToken"),
    the question to reconnect when the user refused the portal, and the hotkey path
    (the desktop's global shortcuts on a Wayland desktop that offers them, X11 key
    grabs otherwise, and `korvana --action` everywhere). Message thread. */
class DesktopInput : private juce::AsyncUpdater
{
public:
    struct Options
    {
        juce::PropertySet* settings = nullptr; // required
        HotKeyRegistry* hotKeys = nullptr;
        /** Where the stuck-key guard keeps its notes; the guard is this executable. */
        juce::File guardExecutable, guardStateFile;
        /** Called on the message thread after the status changed. */
        std::function<void()> statusChanged;
    };

    static constexpr const char* preferenceKey = "inputBackend";
    static constexpr const char* restoreTokenKey = "portalRestoreToken";

    explicit DesktopInput(Options options);
    ~DesktopInput() override;

    /** What NativeInput posts through. */
    std::unique_ptr<InputPlatform> createPlatform();

    /** Applies the stored preference (start-up). */
    void applyPreference();
    int getPreference() const;
    /** Stores the preference and applies it. */
    void setPreference(int backend);
    /** The "Reconnect Input" command. */
    void reconnect();

    /** On a Wayland desktop whose portal offers global shortcuts, the hotkeys become
        the desktop's. */
    void setUpHotKeys();

    /** For the preferences panel, translated. */
    juce::String getBackendText() const;
    juce::String getReasonText() const;
    juce::String getHotKeyText() const;
    bool hasWarning() const;

    InputBackendManager::Status getStatus() const;

private:
    void handleAsyncUpdate() override;
    void askToReconnect();

    Options options;
    std::unique_ptr<InputBackendManager> manager;
    PortalRemoteDesktop::State lastPortalState = PortalRemoteDesktop::State::connecting;
    bool refusalShown = false;

    JUCE_DECLARE_NON_COPYABLE(DesktopInput)
};

} // namespace korvana
