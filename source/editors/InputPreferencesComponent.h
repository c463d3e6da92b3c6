#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvana
{

/** The "Input" group of the preferences panel: which way input reaches the desktop
    ("inputBackend": automatic, X11, desktop portal, uinput), which one is active
    and why, the "Reconnect Input" button, and which way the hotkeys work. The
    status is read again while the group is showing, since the desktop's answer to
    the portal comes later. Message thread. */
class InputPreferencesComponent : public juce::Component,
                                  private juce::ComboBox::Listener,
                                  private juce::Button::Listener,
                                  private juce::Timer
{
public:
    struct Services
    {
        std::function<int()> getBackend;
        std::function<void(int)> setBackend;
        std::function<void()> reconnect;
        /** Translated texts: the active backend with its state, why it was chosen,
            and the hotkey path. */
        std::function<juce::String()> getBackendText, getReasonText, getHotKeyText;
        std::function<bool()> hasWarning;
    };

    explicit InputPreferencesComponent(Services services);
    ~InputPreferencesComponent() override;

    /** Reads the preference and the status into the controls. */
    void refresh();

    static constexpr int preferredHeight = 168;

    void resized() override;
    void visibilityChanged() override;

    juce::ComboBox& getBackendList() noexcept { return backendList; }
    juce::TextButton& getReconnectButton() noexcept { return reconnectButton; }
    juce::String getStatusText() const { return statusLabel.getText(); }

private:
    void comboBoxChanged(juce::ComboBox*) override;
    void buttonClicked(juce::Button*) override;
    void timerCallback() override;

    Services services;
    juce::GroupComponent group;
    juce::Label backendLabel, statusLabel, reasonLabel, hotKeyLabel;
    juce::ComboBox backendList;
    juce::TextButton reconnectButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputPreferencesComponent)
};

} // namespace korvana
