#pragma once

#include "editors/ActionSelectionCallback.h"
#include "editors/InputPreferencesComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace korvana
{

class HotKeyRegistry;
class LeapHandler;
class NativeKeyReader;
class PopupDialogWindow;
class SystemEvents;

/** The preferences panel. Every control edits one application preference, stores it
    at once and hands it to the part of the program that uses it: the hand trackers
    (LeapHandler), the executor and its notification windows (SystemEvents), the
    global hotkeys, the login item; the interface language takes effect at the next
    start. loadPreferences is the way stored preferences reach those parts, at
    start-up and whenever the panel is shown. A hotkey row's button opens a popup that
    captures the key (HotKeySelectionComponent). Message thread only. */
class PreferencesComponent : public juce::Component,
                             public ActionSelectionCallback,
                             private juce::Button::Listener,
                             private juce::Slider::Listener,
                             private juce::ComboBox::Listener
{
public:
    /** What the panel reads, writes and tunes. Any function may be empty and any
        part it returns null; that matter is then skipped. */
    struct Services
    {
        /** The settings; required. */
        juce::PropertySet* settings = nullptr;
        std::function<LeapHandler*()> leapHandler;
        std::function<SystemEvents*()> systemEvents;
        HotKeyRegistry* hotKeys = nullptr;
        /** The login item. Without them the "Launch at login" toggle is disabled. */
        std::function<bool()> isLoginItem;
        /** Returns whether the change was made. */
        std::function<bool(bool)> setLoginItem;
        /** The language choice as the application reads it: "Automatic", "English"
            or "Korean". */
        std::function<juce::String()> getGuiLanguageName;
        /** Writes the settings file now. */
        std::function<void()> savePreferences;
        /** Shows the rules of the profiles per application (its own window). */
        std::function<void()> showApplicationProfiles;
        /** Where captured keys get their X keycode; null: the process's own reader. */
        NativeKeyReader* keyReader = nullptr;
        /** The input backend and hotkey path ("Input" group). */
        InputPreferencesComponent::Services input;
    };

    explicit PreferencesComponent(Services services);
    ~PreferencesComponent() override;

    /** Reads every preference the panel shows, sets the controls and applies the
        values to the trackers, the executor, the hotkeys and the login item toggle. */
    void loadPreferences();

    /** Stores a hotkey for id 1-7 as "key code, native code, modifiers" and loads
        the preferences again (which registers it). */
    void storeHotKey(int id, int keyCode, int nativeCode, int modifiers);
    /** Removes the hotkey of id 1-7 and loads again (which unregisters it). */
    void clearHotKey(int id);

    /** What a row's button does: opens the hotkey popup for id 1-7 next to the mouse
        pointer. The popup is modal; the choice arrives through the callback. */
    void chooseHotKey(int id);
    /** The hotkey the open popup chooses a key for, or 0. */
    int getHotKeyBeingChosen() const noexcept { return currentHotKey; }
    /** The hotkey popup, once a row has opened it. */
    PopupDialogWindow* getHotKeyPopup() const noexcept { return hotKeyPopup.get(); }

    // ActionSelectionCallback: the hotkey popup's choice.
    void actionSelected(int actionKind, juce::ModifierKeys modifiers,
                        const juce::String& description) override;
    void keyPressSelected(const CapturedKey& key, juce::ModifierKeys modifiers,
                          const juce::String& description) override;
    void systemKeySelected(int, const juce::String&) override {}
    void fileSelected(const juce::String&, const juce::String&) override {}
    void descriptionSelected(const GestureConfig&, const juce::String&) override {}

    /** The hotkey ids of the seven rows, top to bottom. */
    static constexpr std::array<int, 7> hotKeyRows{1, 3, 2, 4, 6, 5, 7};

    /** How a stored hotkey is shown: the modifiers as symbols and the key's name with
        icons; its tooltip: the modifiers as words and the key's plain name. */
    static juce::String getHotKeyText(int keyCode, int modifiers);
    static juce::String getHotKeyTooltip(int keyCode, int modifiers);

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    struct Toggle
    {
        juce::ToggleButton button;
        const char* key = nullptr;
        bool defaultValue = false;
        std::function<void(bool)> apply;
    };

    struct Choice
    {
        juce::ToggleButton button;
        int value = 0;
    };

    struct HotKeyRow
    {
        juce::Label label;
        juce::TextButton button;
        int id = 0;
    };

    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;
    void comboBoxChanged(juce::ComboBox*) override;

    Toggle& toggleFor(const char* key);
    void loadToggle(Toggle& toggle);
    void loadHotKey(HotKeyRow& row);
    void applyDexterityDetection(int rule);
    void applyHudPosition(int position);
    void applyMinimalInterval(double seconds);
    void applyOpenness(int frames);
    void applyHudTransparency(double opacity);
    void applyGestureRecognition(int choice);
    void setLaunchAtLogin(bool on);
    void hideHotKeyPopup();
    void closeWindow();

    LeapHandler* getLeapHandler() const;
    SystemEvents* getSystemEvents() const;

    Services services;
    juce::PropertySet& settings;
    int currentHotKey = 0;
    std::unique_ptr<PopupDialogWindow> hotKeyPopup;

    juce::GroupComponent applicationGroup, opennessGroup, gesturesGroup, hotKeysGroup, hudGroup,
        dexterityGroup, languageGroup;
    juce::ToggleButton launchAtLogin;
    juce::Label atStartupLabel, robustnessLabel, intervalLabel, transparencyLabel, positionLabel,
        languageLabel, languageNote;
    std::array<Toggle, 8> toggles;
    juce::Slider opennessSlider, intervalSlider, transparencySlider;
    std::array<HotKeyRow, 7> hotKeyButtons;
    std::array<Choice, 6> positions;
    std::array<Choice, 7> dexterities;
    juce::ComboBox languageList;
    juce::Label recognitionLabel;
    juce::ComboBox recognitionList;
    juce::TextButton okButton, applicationProfilesButton;
    InputPreferencesComponent inputGroup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PreferencesComponent)
};

} // namespace korvana
