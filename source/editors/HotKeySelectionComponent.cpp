/*
 * Builds the hotkey popup's buttons, keeps the chosen modifier flags, and routes each click.
 * "Clear HotKey" reports ActionKind::none together with the current modifiers. "Key Press..."
 * starts the detector's capture and focuses the button the detector listens on, so the next key
 * reaches it. Each modifier toggle flips one flag. resetSelection, run on every show and hide,
 * ends any capture and clears the flags, toggles and button text.
 */
#include "editors/HotKeySelectionComponent.h"

#include "actions/platform/NativeKeyReader.h"
#include "document/ActionKind.h"
#include "editors/ActionSelectionCallback.h"
#include "editors/PanelStyle.h"

namespace korvana
{
namespace
{
// These two tables are index-aligned with modifierButtons: entry i gives button i its flag and its
// label.
constexpr int modifierFlags[] = {ModifierFlag::shift, ModifierFlag::control, ModifierFlag::option,
                                 ModifierFlag::command};
constexpr const char* modifierNames[] = {"Shift", "Ctrl", "Alt", "Super"};
constexpr juce::uint32 waitingColour = 0x73000000;
} // namespace

HotKeySelectionComponent::HotKeySelectionComponent(ActionSelectionCallback& callbackToUse)
    : HotKeySelectionComponent(callbackToUse, NativeKeyReader::getDefault())
{
}

HotKeySelectionComponent::HotKeySelectionComponent(ActionSelectionCallback& callbackToUse,
                                                   NativeKeyReader& keyReader)
    : callback(callbackToUse)
    , detector(*this, keyReader)
{
    PanelStyle::button(*this, clearButton, "Clear HotKey", this);
    clearButton.setComponentID("clear");
    PanelStyle::button(*this, keyPressButton, "Key Press...", this);
    keyPressButton.setComponentID("keyPress");
    keyPressButton.setWantsKeyboardFocus(true);
    // The detector hears keys only through this button, which is why the capture grabs this
    // button's focus.
    keyPressButton.addKeyListener(&detector);
    for (size_t i = 0; i < modifierButtons.size(); ++i)
    {
        PanelStyle::button(*this, modifierButtons[i], modifierNames[i], this);
        modifierButtons[i].setComponentID(modifierNames[i]);
    }
    setSize(470, 96);
}

HotKeySelectionComponent::~HotKeySelectionComponent()
{
    // Detaches the listener added in the constructor before the members are destroyed.
    keyPressButton.removeKeyListener(&detector);
}

bool HotKeySelectionComponent::isKeyPressTarget(juce::Component* component)
{
    return component == &keyPressButton;
}

void HotKeySelectionComponent::resetSelection()
{
    detector.endCapture();
    modifiers = {};
    keyPressButton.setButtonText(juce::translate("Key Press..."));
    for (auto& button : modifierButtons)
        button.setToggleState(false, juce::dontSendNotification);
}

void HotKeySelectionComponent::setVisible(bool shouldBeVisible)
{
    resetSelection();
    juce::Component::setVisible(shouldBeVisible);
}

void HotKeySelectionComponent::buttonClicked(juce::Button* button)
{
    if (button == &clearButton)
    {
        // Clearing keeps whatever modifiers are toggled and passes an empty third argument.
        callback.actionSelected(static_cast<int>(ActionKind::none), modifiers, {});
        return;
    }
    if (button == &keyPressButton)
    {
        keyPressButton.setColour(juce::TextButton::buttonColourId, juce::Colour(waitingColour));
        keyPressButton.setButtonText(juce::translate("... waiting for keys"));
        detector.beginCapture();
        keyPressButton.grabKeyboardFocus();
        return;
    }
    for (size_t i = 0; i < modifierButtons.size(); ++i)
    {
        auto& toggle = modifierButtons[i];
        if (button != &toggle)
            continue;
        // The flag is flipped from the toggle's own state. With Shift and Ctrl on, clicking Ctrl
        // clears only Ctrl's bit and leaves Shift set.
        const bool wasOn = toggle.getToggleState();
        const int chosen = modifiers.getRawFlags();
        modifiers =
            juce::ModifierKeys(wasOn ? (chosen & ~modifierFlags[i]) : (chosen | modifierFlags[i]));
        // The toggle state is set by hand, without a notification, so it mirrors the modifiers
        // exactly.
        toggle.setToggleState(!wasOn, juce::dontSendNotification);
        return;
    }
}

void HotKeySelectionComponent::resized()
{
    clearButton.setBounds(8, 16, 205, 24);
    keyPressButton.setBounds(8, 56, 122, 24);
    for (size_t i = 0; i < modifierButtons.size(); ++i)
        modifierButtons[i].setBounds(133 + 83 * int(i), 56, 80, 24);
}

} // namespace korvana
