#pragma once

#include "editors/ActionKeyPressDetector.h"
#include "editors/ActionSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace korvana
{

class ActionSelectionCallback;
class NativeKeyReader;

/** The panel of the hotkey popup: "Clear HotKey", "Key Press..." to capture the next
    key press, and the Shift, Ctrl, Alt and Super toggles to add to it. The choice goes
    to the callback (the preferences panel): a captured key as keyPressSelected, "Clear
    HotKey" as actionSelected with ActionKind::none. Showing or hiding the panel
    resets it. Message thread only. */
class HotKeySelectionComponent : public juce::Component,
                                 public ActionSelector,
                                 private juce::Button::Listener
{
public:
    explicit HotKeySelectionComponent(ActionSelectionCallback& callback);
    HotKeySelectionComponent(ActionSelectionCallback& callback, NativeKeyReader& keyReader);
    ~HotKeySelectionComponent() override;

    // ActionSelector
    bool isKeyPressTarget(juce::Component* component) override;
    ActionSelectionCallback* getCallback() override { return &callback; }
    void resetSelection() override;
    juce::ModifierKeys getModifiers() override { return modifiers; }
    juce::String getDescription() override { return {}; }

    void setVisible(bool shouldBeVisible) override;
    void resized() override;

private:
    void buttonClicked(juce::Button*) override;

    ActionSelectionCallback& callback;
    ActionKeyPressDetector detector;
    juce::ModifierKeys modifiers;

    juce::TextButton clearButton, keyPressButton;
    /** Shift, Ctrl, Alt and Super, for the modifier flags 1, 2, 4 and 8. */
    std::array<juce::TextButton, 4> modifierButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HotKeySelectionComponent)
};

} // namespace korvana
