/*
 * Builds and runs the preferences panel, where each control is tied to a settings key. A change in
 * a control is written to the settings and passed straight on to the tracking handler or the event
 * executor. loadPreferences pushes the other way, showing the stored values and applying them all
 * again. Both services are reached through getter callbacks at the moment they are needed, so a
 * missing one just drops the change. Hotkeys are picked in a popup that opens without blocking;
 * the popup's selection callbacks store or clear the remembered row and then reload everything,
 * which registers the hotkeys again.
 */
#include "editors/PreferencesComponent.h"

#include "actions/HotKeyRegistry.h"
#include "actions/SystemEvents.h"
#include "actions/platform/NativeKeyReader.h"
#include "document/GestureConfig.h"
#include "editors/HotKeySelectionComponent.h"
#include "editors/PanelStyle.h"
#include "editors/PopupDialogWindow.h"
#include "tracking/LeapHandler.h"

#include <cstring>
#include <utility>

namespace korvana
{
namespace
{
// Radio group ids that keep the dexterity and HUD position choices exclusive within each set.
constexpr int dexterityGroupId = 1;
constexpr int positionGroupId = 2;

// Combo box ids for the language list; 0 stays free for "nothing selected".
enum LanguageItem
{
    automaticLanguage = 1,
    englishLanguage = 2,
    koreanLanguage = 3
};

constexpr juce::uint32 refusedHotKeyColour = 0xffff7b6b;
} // namespace

// The Services struct is moved in, and settings binds to the object it points at, so
// services.settings must be non-null and outlive the panel.
PreferencesComponent::PreferencesComponent(Services servicesToUse)
    : services(std::move(servicesToUse))
    , settings(*services.settings)
    , inputGroup(services.input)
{
    setName(juce::translate("Preferences"));

    PanelStyle::group(*this, applicationGroup, "Application");
    PanelStyle::group(*this, opennessGroup, "Openness detection");
    PanelStyle::group(*this, gesturesGroup, "Gestures");
    PanelStyle::group(*this, hotKeysGroup, "Hotkeys");
    PanelStyle::group(*this, hudGroup, "HUD configuration");
    PanelStyle::group(*this, dexterityGroup, "Dexterity detection");
    PanelStyle::group(*this, languageGroup, "GUI Language (experimental)");

    PanelStyle::toggle(*this, launchAtLogin, "Launch at login", this);
    launchAtLogin.setComponentID("launchAtLogin");
    // The toggle can only work when both login item callbacks are provided.
    launchAtLogin.setEnabled(services.isLoginItem && services.setLoginItem);
    PanelStyle::label(*this, atStartupLabel, "At Startup:");

    struct ToggleText
    {
        const char* text;
        const char* key;
        bool defaultValue;
    };
    static constexpr ToggleText toggleTexts[] = {
        {NEEDS_TRANS("Open last active document"), "openLastFileAtStartup", false},
        {NEEDS_TRANS("Hide main window"), "hideWindowAtStartup", false},
        {NEEDS_TRANS("Smoothen movements (stable, but laggy)"), "stabilizeMovements", false},
        {NEEDS_TRANS("Show notification HUD"), "showNotificationHud", true},
        {NEEDS_TRANS("Play audio notifications"), "playAudioNotifications", false},
        {NEEDS_TRANS("Stabilize before trigger mode"), "stabilizeTriggerMode", true},
        {NEEDS_TRANS("Stabilization requires visible fingers"), "stabilizationRequiresFingers",
         false},
        {NEEDS_TRANS("Compact HUD (no text, less spacing)"), "hudCompact", false},
    };
    // Each toggle takes its key, default and text from toggleTexts at the same index, so toggles
    // must not be longer than that table.
    for (size_t i = 0; i < toggles.size(); ++i)
    {
        auto& toggle = toggles[i];
        toggle.key = toggleTexts[i].key;
        toggle.defaultValue = toggleTexts[i].defaultValue;
        PanelStyle::toggle(*this, toggle.button, toggleTexts[i].text, this);
        toggle.button.setComponentID(toggle.key);
    }
    // The handler is looked up each time the setter runs, not when the setter is made. A tracking
    // handler created later is still reached, and a missing one makes the call do nothing.
    auto onTrackers = [this](void (LeapHandler::*set)(bool))
    {
        return [this, set](bool on)
        {
            if (auto* leap = getLeapHandler())
                (leap->*set)(on);
        };
    };
    auto onExecutor = [this](void (SystemEvents::*set)(bool))
    {
        return [this, set](bool on)
        {
            if (auto* events = getSystemEvents())
                (events->*set)(on);
        };
    };
    // openLastFileAtStartup and hideWindowAtStartup get no apply callback; they are only stored.
    toggleFor("stabilizeMovements").apply = onTrackers(&LeapHandler::setStabilizeMovements);
    toggleFor("showNotificationHud").apply = onExecutor(&SystemEvents::setShowNotificationHud);
    toggleFor("playAudioNotifications").apply = onTrackers(&LeapHandler::setPlayAudioNotifications);
    toggleFor("stabilizeTriggerMode").apply = onTrackers(&LeapHandler::setStabilizeTriggerMode);
    toggleFor("stabilizationRequiresFingers").apply =
        onTrackers(&LeapHandler::setStabilizationRequiresFingers);
    toggleFor("hudCompact").apply = onExecutor(&SystemEvents::setHudCompact);

    // Whose swipes, circles and taps: stored as 0 automatic, 1 the service's, 2
    // built-in; the list's ids are one more.
    PanelStyle::label(*this, recognitionLabel, "Recognition:");
    recognitionList.addItem(juce::translate("Automatic"), 1);
    recognitionList.addItem(juce::translate("The service's"), 2);
    recognitionList.addItem(juce::translate("Built-in"), 3);
    recognitionList.setEditableText(false);
    recognitionList.setComponentID("gestureRecognition");
    recognitionList.setTooltip(
        juce::translate("Whose swipes, circles and taps to use. Automatic: the tracking "
                        "service's own where it sends them (the classic service), otherwise "
                        "the built-in recognition (the WebSocket bridge sends none)."));
    // Shows "Automatic" until loadPreferences selects the stored choice.
    recognitionList.setSelectedId(1, juce::dontSendNotification);
    recognitionList.addListener(this);
    addAndMakeVisible(recognitionList);

    PanelStyle::label(*this, robustnessLabel, "Robustness:");
    // The arguments are minimum 1, maximum 40, step 1, and double-click value 10, the same default
    // that loadPreferences uses.
    PanelStyle::barSlider(*this, opennessSlider, 1.0, 40.0, 1.0, 10.0, this);
    opennessSlider.setComponentID("opennessDetection");

    PanelStyle::label(*this, intervalLabel, "Minimal interval:");
    PanelStyle::barSlider(*this, intervalSlider, 0.0, 2.0, 0.1, 0.5, this);
    intervalSlider.setTextValueSuffix(juce::translate("s"));
    intervalSlider.setComponentID("minimalGestureInterval");

    static constexpr const char* hotKeyLabels[] = {
        NEEDS_TRANS("Toggle sleep/wake"),  NEEDS_TRANS("Left trigger mode"),
        NEEDS_TRANS("Left steering mode"), NEEDS_TRANS("Toggle left mode"),
        NEEDS_TRANS("Right trigger mode"), NEEDS_TRANS("Right steering mode"),
        NEEDS_TRANS("Toggle right mode")};
    for (size_t i = 0; i < hotKeyButtons.size(); ++i)
    {
        auto& row = hotKeyButtons[i];
        // The row order follows hotKeyRows. The label texts above must list the same hotkeys in
        // that order.
        row.id = hotKeyRows[i];
        PanelStyle::label(*this, row.label, hotKeyLabels[i]);
        PanelStyle::button(*this, row.button, "...", this);
        row.button.setComponentID(getHotKeyPreferenceKey(row.id));
    }

    PanelStyle::label(*this, transparencyLabel, "Transparency:");
    PanelStyle::barSlider(*this, transparencySlider, 0.0, 100.0, 1.0, 1.0, this);
    transparencySlider.setComponentID("hudTransparency");

    PanelStyle::label(*this, positionLabel, "Position:");
    static constexpr const char* positionTexts[] = {
        NEEDS_TRANS("Centered"),         NEEDS_TRANS("Corners"),
        NEEDS_TRANS("Top middle"),       NEEDS_TRANS("Bottom middle"),
        NEEDS_TRANS("Horizontal edges"), NEEDS_TRANS("Vertical edges")};
    for (size_t i = 0; i < positions.size(); ++i)
    {
        // Positions are stored from 0, while dexterity rules below are stored from 1.
        positions[i].value = int(i);
        PanelStyle::toggle(*this, positions[i].button, positionTexts[i], this, positionGroupId);
        positions[i].button.setComponentID("hudPosition" + juce::String(i));
    }

    static constexpr const char* dexterityTexts[] = {
        NEEDS_TRANS("Smart dexterity detection"),
        NEEDS_TRANS("Left side is left hand, right side is right hand"),
        NEEDS_TRANS("First seen is left hand, second seen is right hand"),
        NEEDS_TRANS("First seen is right hand, second seen is left hand"),
        NEEDS_TRANS("Right side is left hand, left side is right hand"),
        NEEDS_TRANS("Always use left hand"),
        NEEDS_TRANS("Always use right hand")};
    for (size_t i = 0; i < dexterities.size(); ++i)
    {
        dexterities[i].value = int(i) + 1;
        PanelStyle::toggle(*this, dexterities[i].button, dexterityTexts[i], this, dexterityGroupId);
        dexterities[i].button.setComponentID("dexterityDetection" + juce::String(i + 1));
    }

    PanelStyle::label(*this, languageLabel, "Select language");
    languageList.addItem(juce::translate("Automatic"), automaticLanguage);
    languageList.addItem(juce::translate("English"), englishLanguage);
    languageList.addItem(juce::translate("Korean"), koreanLanguage);
    languageList.setTextWhenNoChoicesAvailable(juce::translate("(no choices)"));
    languageList.setEditableText(false);
    languageList.setComponentID("selectedGuiLanguage");
    languageList.addListener(this);
    addAndMakeVisible(languageList);
    PanelStyle::label(*this, languageNote, "(will be active the next time Korvana is launched)");

    PanelStyle::button(*this, okButton, "OK", this);
    okButton.setComponentID("ok");
    PanelStyle::button(*this, applicationProfilesButton, juce::translate("Application Profiles..."),
                       this);
    // The button is hidden, not disabled, when no callback exists to show the profiles.
    applicationProfilesButton.setVisible(services.showApplicationProfiles != nullptr);
    addAndMakeVisible(inputGroup);

    // What a fresh installation has, until loadPreferences shows what is stored.
    dexterities[1].button.setToggleState(true, juce::dontSendNotification);
    positions[0].button.setToggleState(true, juce::dontSendNotification);
    for (auto& toggle : toggles)
        toggle.button.setToggleState(toggle.defaultValue, juce::dontSendNotification);
    intervalSlider.setValue(0.5, juce::dontSendNotification);
    opennessSlider.setValue(10.0, juce::dontSendNotification);
    transparencySlider.setValue(0.0, juce::dontSendNotification);

    // Shown as the application reads it, and written back once: a value that the
    // application does not understand is replaced by what it used instead.
    const auto languageName =
        services.getGuiLanguageName ? services.getGuiLanguageName() : juce::String("Automatic");
    // Notifying asynchronously makes comboBoxChanged run later and write the choice back. A name
    // such as "French" selects Automatic and the stored value is then removed.
    languageList.setSelectedId(languageName == "Korean"    ? koreanLanguage
                               : languageName == "English" ? englishLanguage
                                                           : automaticLanguage,
                               juce::sendNotificationAsync);

    // The 27 is the extra gestures row from resized. The other constants leave room below the
    // input group for the OK and profiles buttons, which sit 38 pixels above the bottom edge.
    setSize(680, 678 + 27 + InputPreferencesComponent::preferredHeight + 8);
}

PreferencesComponent::~PreferencesComponent()
{
    // The popup's hosted component holds a reference to this panel. Resetting it first makes sure
    // it is destroyed while every member of the panel still exists.
    hotKeyPopup = nullptr;
}

//==============================================================================
LeapHandler* PreferencesComponent::getLeapHandler() const
{
    return services.leapHandler ? services.leapHandler() : nullptr;
}

SystemEvents* PreferencesComponent::getSystemEvents() const
{
    return services.systemEvents ? services.systemEvents() : nullptr;
}

// Linear search by string contents; an unknown key fails the assertion in debug builds and returns
// the first toggle.
PreferencesComponent::Toggle& PreferencesComponent::toggleFor(const char* key)
{
    for (auto& toggle : toggles)
        if (std::strcmp(toggle.key, key) == 0)
            return toggle;
    jassertfalse;
    return toggles.front();
}

juce::String PreferencesComponent::getHotKeyText(int keyCode, int modifiers)
{
    // The button shows the short form with icons; getHotKeyTooltip builds the spelled-out form for
    // the tooltip.
    return GestureConfig::getModifiersText(juce::ModifierKeys(modifiers), false) +
           juce::KeyPress(keyCode).getTextDescriptionWithIcons();
}

juce::String PreferencesComponent::getHotKeyTooltip(int keyCode, int modifiers)
{
    return GestureConfig::getModifiersText(juce::ModifierKeys(modifiers), true) +
           juce::KeyPress(keyCode).getTextDescription();
}

//==============================================================================
void PreferencesComponent::loadPreferences()
{
    // Refreshes the input group first, then every control is set from the stored value (or its
    // default) and applied. Most controls are set without notifying, so nothing is written back.
    inputGroup.refresh();
    // These two are changed only when a value is stored, because they have nothing to apply at
    // load time.
    for (auto* key : {"openLastFileAtStartup", "hideWindowAtStartup"})
        if (settings.containsKey(key))
            toggleFor(key).button.setToggleState(settings.getBoolValue(key),
                                                 juce::dontSendNotification);

    if (services.isLoginItem)
        launchAtLogin.setToggleState(services.isLoginItem(), juce::dontSendNotification);

    // A missing value gives rule 2; a stored number that matches no button leaves them all off but
    // is still applied.
    const int rule = settings.getIntValue("dexterityDetection", 2);
    for (auto& choice : dexterities)
        choice.button.setToggleState(choice.value == rule, juce::dontSendNotification);
    applyDexterityDetection(rule);

    const double interval = settings.getDoubleValue("minimalGestureInterval", 0.5);
    // This one notifies asynchronously, so sliderValueChanged later stores the value and applies
    // it a second time.
    intervalSlider.setValue(interval, juce::sendNotificationAsync);
    applyMinimalInterval(interval);

    for (auto* key : {"stabilizeMovements", "showNotificationHud", "playAudioNotifications",
                      "stabilizeTriggerMode", "stabilizationRequiresFingers"})
        loadToggle(toggleFor(key));

    int recognition = settings.getIntValue("gestureRecognition", 0);
    // Out-of-range values fall back to Automatic; for example, a stored 5 becomes 0 and selects id
    // 1.
    recognition = recognition >= 0 && recognition <= 2 ? recognition : 0;
    recognitionList.setSelectedId(recognition + 1, juce::dontSendNotification);
    applyGestureRecognition(recognition);

    const int openness = settings.getIntValue("opennessDetection", 10);
    opennessSlider.setValue(openness, juce::dontSendNotification);
    applyOpenness(openness);

    // Loads rows in registry id order. A row whose id lies outside firstId to lastId is never
    // loaded.
    for (int id = HotKeyRegistry::firstId; id <= HotKeyRegistry::lastId; ++id)
        for (auto& row : hotKeyButtons)
            if (row.id == id)
                loadHotKey(row);

    loadToggle(toggleFor("hudCompact"));

    const double opacity = settings.getDoubleValue("hudTransparency", 1.0);
    // The store holds opacity and the slider shows transparency in percent, so a stored 0.75 shows
    // as 25.
    transparencySlider.setValue((1.0 - opacity) * 100.0, juce::dontSendNotification);
    applyHudTransparency(opacity);

    const int position = settings.getIntValue("hudPosition", 0);
    for (auto& choice : positions)
        choice.button.setToggleState(choice.value == position, juce::dontSendNotification);
    applyHudPosition(position);
}

void PreferencesComponent::loadToggle(Toggle& toggle)
{
    // A missing key gives the toggle's own default, which for showNotificationHud and
    // stabilizeTriggerMode is true.
    const bool on = settings.getBoolValue(toggle.key, toggle.defaultValue);
    toggle.button.setToggleState(on, juce::dontSendNotification);
    if (toggle.apply)
        toggle.apply(on);
}

void PreferencesComponent::loadHotKey(HotKeyRow& row)
{
    // A missing or unparsable value counts as no hotkey.
    const auto stored = StoredHotKey::parse(settings.getValue(getHotKeyPreferenceKey(row.id)));
    if (!stored)
    {
        // Unregistering here drops a key that was registered before the setting was removed.
        if (services.hotKeys != nullptr)
            services.hotKeys->unregisterHotKey(row.id);
        row.button.setButtonText("...");
        row.button.setTooltip({});
        row.button.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        return;
    }

    auto tooltip = getHotKeyTooltip(stored->keyCode, stored->modifiers);
    bool refused = false;
    if (services.hotKeys != nullptr)
    {
        services.hotKeys->registerHotKey(row.id, stored->nativeCode, stored->modifiers);
        // A key counts as refused only when a display is open and the grab failed, so without a
        // display no row is marked.
        refused = services.hotKeys->hasDisplay() && !services.hotKeys->isGrabbed(row.id);
    }
    if (refused)
        tooltip << "\n"
                << juce::translate("Not registered: another program already uses this key "
                                   "combination. Choose another one.");

    row.button.setButtonText(getHotKeyText(stored->keyCode, stored->modifiers));
    row.button.setTooltip(tooltip);
    // A refused key keeps its text and gets the warning colour and the extra tooltip line.
    row.button.setColour(juce::TextButton::textColourOffId,
                         refused ? juce::Colour(refusedHotKeyColour) : juce::Colours::white);
}

void PreferencesComponent::storeHotKey(int id, int keyCode, int nativeCode, int modifiers)
{
    const auto key = getHotKeyPreferenceKey(id);
    // An id with no preference key is ignored, and nothing is written.
    if (key.isEmpty())
        return;
    settings.setValue(key, StoredHotKey{keyCode, nativeCode, modifiers}.toString());
    // Reloading everything also registers the new combination and shows whether it was refused.
    loadPreferences();
}

void PreferencesComponent::clearHotKey(int id)
{
    const auto key = getHotKeyPreferenceKey(id);
    if (key.isEmpty())
        return;
    settings.removeValue(key);
    loadPreferences();
}

void PreferencesComponent::chooseHotKey(int id)
{
    if (getHotKeyPreferenceKey(id).isEmpty())
        return;
    // Remembered because the popup reports only the chosen key, not which row it was opened for.
    currentHotKey = id;

    // Made on first use: no window exists until a hotkey is chosen.
    if (hotKeyPopup == nullptr)
    {
        auto& reader =
            services.keyReader != nullptr ? *services.keyReader : NativeKeyReader::getDefault();
        // The window takes ownership of the selection component, which reports back to this panel
        // through actionSelected and keyPressSelected.
        hotKeyPopup = std::make_unique<PopupDialogWindow>(
            new HotKeySelectionComponent(*this, reader), juce::translate("select a key"), reader);
    }
    // openPopup does not block, so this returns at once and the selection arrives later through
    // the callbacks.
    hotKeyPopup->openPopup(juce::translate("Select a key for ") + getHotKeyName(id));
}

void PreferencesComponent::hideHotKeyPopup()
{
    if (hotKeyPopup != nullptr)
        hotKeyPopup->setVisible(false);
}

void PreferencesComponent::actionSelected(int actionKind, juce::ModifierKeys, const juce::String&)
{
    hideHotKeyPopup();
    // Action kind 0 means the hotkey is removed; any other kind only closes the popup.
    if (actionKind != 0 || currentHotKey == 0)
        return;
    // Resetting before clearing means a second callback for the same pick finds 0 and does
    // nothing.
    const int id = std::exchange(currentHotKey, 0);
    clearHotKey(id);
}

void PreferencesComponent::keyPressSelected(const CapturedKey& key, juce::ModifierKeys modifiers,
                                            const juce::String&)
{
    hideHotKeyPopup();
    if (currentHotKey == 0)
        return;
    const int id = std::exchange(currentHotKey, 0);
    // The stored modifiers combine the keys held in the popup with the modifier flags the captured
    // key carries itself.
    storeHotKey(id, key.getKeyCode(), int(key.nativeCode),
                modifiers.getRawFlags() | key.getModifierFlags());
}

//==============================================================================
void PreferencesComponent::applyDexterityDetection(int rule)
{
    if (auto* leap = getLeapHandler())
        leap->setDexterityDetection(rule);
}

void PreferencesComponent::applyHudPosition(int position)
{
    if (auto* events = getSystemEvents())
        events->setHudPosition(position);
}

void PreferencesComponent::applyMinimalInterval(double seconds)
{
    if (auto* leap = getLeapHandler())
        leap->setMinimalGestureInterval(float(seconds));
}

void PreferencesComponent::applyOpenness(int frames)
{
    if (auto* leap = getLeapHandler())
        leap->setOpennessRobustness(frames);
}

void PreferencesComponent::applyHudTransparency(double opacity)
{
    if (auto* events = getSystemEvents())
        events->setHudTransparency(float(opacity));
}

void PreferencesComponent::applyGestureRecognition(int choice)
{
    if (auto* leap = getLeapHandler())
        leap->setGestureRecognition(choice);
}

void PreferencesComponent::setLaunchAtLogin(bool on)
{
    if (services.setLoginItem)
        services.setLoginItem(on);
    // Shows what the login item is now, whether or not the change could be made.
    if (services.isLoginItem)
        launchAtLogin.setToggleState(services.isLoginItem(), juce::dontSendNotification);
}

//==============================================================================
void PreferencesComponent::buttonClicked(juce::Button* button)
{
    // Checks go from the buttons with their own action, to toggles, hotkey rows, then the radio
    // choices; each match returns.
    if (button == &okButton)
    {
        if (services.savePreferences)
            services.savePreferences();
        closeWindow();
        return;
    }
    if (button == &applicationProfilesButton)
    {
        if (services.showApplicationProfiles)
            services.showApplicationProfiles();
        return;
    }
    if (button == &launchAtLogin)
    {
        setLaunchAtLogin(launchAtLogin.getToggleState());
        return;
    }
    for (auto& toggle : toggles)
    {
        if (button != &toggle.button)
            continue;
        const bool on = toggle.button.getToggleState();
        // Writing the setting first means the stored value matches even when no apply callback
        // exists.
        settings.setValue(toggle.key, on);
        if (toggle.apply)
            toggle.apply(on);
        return;
    }
    for (auto& row : hotKeyButtons)
    {
        if (button == &row.button)
        {
            chooseHotKey(row.id);
            return;
        }
    }
    for (auto& choice : positions)
    {
        // Only a choice that ends up on is stored; a radio button that is switched off by the
        // group's change is passed over.
        if (button == &choice.button && choice.button.getToggleState())
        {
            settings.setValue("hudPosition", choice.value);
            applyHudPosition(choice.value);
            return;
        }
    }
    for (auto& choice : dexterities)
    {
        if (button == &choice.button && choice.button.getToggleState())
        {
            settings.setValue("dexterityDetection", choice.value);
            applyDexterityDetection(choice.value);
            return;
        }
    }
}

void PreferencesComponent::sliderValueChanged(juce::Slider* slider)
{
    if (slider == &intervalSlider)
    {
        const double seconds = intervalSlider.getValue();
        settings.setValue("minimalGestureInterval", seconds);
        applyMinimalInterval(seconds);
    }
    else if (slider == &opennessSlider)
    {
        // The step of 1 keeps the value whole, and the cast drops any fraction.
        const int frames = int(opennessSlider.getValue());
        settings.setValue("opennessDetection", frames);
        applyOpenness(frames);
    }
    else if (slider == &transparencySlider)
    {
        // The slider shows transparency and the store holds opacity: 25 on the slider stores and
        // applies 0.75.
        const double opacity = 1.0 - transparencySlider.getValue() / 100.0;
        settings.setValue("hudTransparency", opacity);
        applyHudTransparency(opacity);
    }
}

void PreferencesComponent::comboBoxChanged(juce::ComboBox* box)
{
    if (box == &recognitionList)
    {
        const int choice = recognitionList.getSelectedId() - 1;
        // Id 0 (nothing selected) gives -1 and is ignored.
        if (choice < 0)
            return;
        settings.setValue("gestureRecognition", choice);
        applyGestureRecognition(choice);
        return;
    }
    if (box != &languageList)
        return;
    // The stored choice is the language's own name, whatever the list shows it as.
    switch (languageList.getSelectedId())
    {
    case automaticLanguage:
        // Automatic is stored as no value at all, not as a name.
        settings.removeValue("selectedGuiLanguage");
        break;
    case englishLanguage:
        settings.setValue("selectedGuiLanguage", "English");
        break;
    case koreanLanguage:
        settings.setValue("selectedGuiLanguage", "Korean");
        break;
    default:
        break;
    }
}

void PreferencesComponent::closeWindow()
{
    // Without a DocumentWindow around the panel, OK saves but closes nothing.
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->closeButtonPressed();
}

//==============================================================================
void PreferencesComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(PanelStyle::background));
}

void PreferencesComponent::resized()
{
    applicationGroup.setBounds(16, 16, 318, 110);
    launchAtLogin.setBounds(29, 37, 275, 24);
    atStartupLabel.setBounds(29, 64, 152, 24);
    toggleFor("openLastFileAtStartup").button.setBounds(115, 64, 190, 24);
    toggleFor("hideWindowAtStartup").button.setBounds(115, 91, 190, 24);

    opennessGroup.setBounds(16, 140, 318, 64);
    robustnessLabel.setBounds(28, 164, 88, 24);
    opennessSlider.setBounds(124, 164, 194, 24);

    // The gestures group is one row taller than the rest of its line: whose
    // gestures to use goes below its toggles, and what follows moves down.
    constexpr int extra = 27;
    gesturesGroup.setBounds(16, 218, 318, 199 + extra);
    intervalLabel.setBounds(28, 239, 120, 24);
    intervalSlider.setBounds(152, 239, 166, 24);
    toggleFor("stabilizeMovements").button.setBounds(29, 272, 280, 24);
    toggleFor("showNotificationHud").button.setBounds(29, 299, 280, 24);
    toggleFor("playAudioNotifications").button.setBounds(29, 326, 280, 24);
    toggleFor("stabilizeTriggerMode").button.setBounds(29, 353, 291, 24);
    toggleFor("stabilizationRequiresFingers").button.setBounds(29, 380, 291, 24);
    recognitionLabel.setBounds(28, 409, 120, 24);
    recognitionList.setBounds(152, 409, 166, 24);

    hotKeysGroup.setBounds(346, 16, 318, 220);
    for (size_t i = 0; i < hotKeyButtons.size(); ++i)
    {
        const int y = 37 + 27 * int(i);
        hotKeyButtons[i].label.setBounds(359, y, 153, 24);
        hotKeyButtons[i].button.setBounds(516, y, 136, 24);
    }

    hudGroup.setBounds(346, 250, 318, 167);
    toggleFor("hudCompact").button.setBounds(359, 271, 297, 24);
    transparencyLabel.setBounds(359, 298, 97, 24);
    transparencySlider.setBounds(464, 298, 184, 24);
    positionLabel.setBounds(360, 326, 72, 24);
    // Bounds follow the order of positionTexts, so the same index gives the same option.
    const juce::Rectangle<int> positionBounds[] = {{424, 326, 85, 24},  {424, 353, 85, 24},
                                                   {424, 380, 96, 24},  {523, 380, 120, 24},
                                                   {523, 326, 136, 24}, {523, 353, 120, 24}};
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i].button.setBounds(positionBounds[i]);

    dexterityGroup.setBounds(16, 431 + extra, 648, 122);
    const juce::Rectangle<int> dexterityBounds[] = {
        {234, 453, 200, 24}, {26, 453, 200, 40},  {442, 453, 216, 40}, {442, 495, 216, 40},
        {26, 494, 200, 40},  {234, 481, 200, 24}, {234, 513, 200, 24}};
    for (size_t i = 0; i < dexterities.size(); ++i)
        dexterities[i].button.setBounds(dexterityBounds[i].translated(0, extra));

    languageGroup.setBounds(16, 560 + extra, 648, 64);
    languageLabel.setBounds(32, 584 + extra, 112, 24);
    languageList.setBounds(152, 584 + extra, 160, 24);
    languageNote.setBounds(320, 584 + extra, 336, 24);

    inputGroup.setBounds(16, 632 + extra, 648, InputPreferencesComponent::preferredHeight);
    // The bottom buttons are placed from the panel's actual size, so they stay at the bottom edge.
    okButton.setBounds(getWidth() / 2 - 36, getHeight() - 38, 72, 24);
    applicationProfilesButton.setBounds(16, getHeight() - 38, 200, 24);
}

} // namespace korvana
