#pragma once

#include "document/GestureConfig.h"
#include "editors/ActionKeyPressDetector.h"
#include "editors/ActionSelector.h"
#include "editors/FileLaunchButton.h"
#include "editors/OtherActionsList.h"
#include "gestures/GestureCode.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvana
{

class ActionSelectionCallback;
class NativeKeyReader;

/** The action selection panel of the action popup: one click (or one key press, or
    one file choice) picks the action for a gesture and goes to the callback. Buttons
    for the plain actions, four modifier toggles (Shift, Ctrl, Alt, Super) for the key,
    click and scroll actions, a key capture, a file field, the "Other Actions" list
    and a description field. It shows the binding being edited by marking its
    control. 470 x 396. */
class ActionSelectionComponent : public juce::Component,
                                 public ActionSelector,
                                 public juce::TextEditor::Listener,
                                 public juce::Button::Listener,
                                 public juce::ComboBox::Listener
{
public:
    /** Marked and plain button colours; the modifier toggles show their state the
        same way. */
    static constexpr juce::uint32 buttonColour = 0x73000000;
    static constexpr juce::uint32 buttonOnColour = 0x73ffffff;

    /** @param callback not owned; may be null (nothing is reported) */
    explicit ActionSelectionComponent(ActionSelectionCallback* callback);
    ActionSelectionComponent(ActionSelectionCallback* callback, NativeKeyReader& keyReader);
    ~ActionSelectionComponent() override;

    /** "Reposition" is offered for every gesture except the hand movements. */
    void prepareForGesture(GestureCode code);
    /** Shows an existing binding: its description, its modifiers and its control
        marked. */
    void loadGestureConfig(const GestureConfig& config);

    /** The tooltip window the "?" button shows its text in at once (the application
        hands its own over), asked at each click. While it gives none the panel uses
        one of its own. */
    void setTooltipWindow(std::function<juce::TooltipWindow*()> window);
    /** A tooltip window that outlives the panel. */
    void setTooltipWindow(juce::TooltipWindow* window);

    // ActionSelector
    bool isKeyPressTarget(juce::Component* component) override;
    ActionSelectionCallback* getCallback() override;
    void resetSelection() override;
    juce::ModifierKeys getModifiers() override;
    juce::String getDescription() override;

    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* comboBox) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorTextChanged(juce::TextEditor&) override {}
    void textEditorEscapeKeyPressed(juce::TextEditor&) override {}
    void textEditorFocusLost(juce::TextEditor&) override {}
    void resized() override;
    void visibilityChanged() override;

    /** The button whose click produces this kind (none for "No Action"), or null for
        kinds no button produces. */
    juce::TextButton* findActionButton(ActionKind kind) const;
    juce::TextButton& getKeyPressButton() noexcept { return keyPressButton; }
    /** The toggle of one modifier bit (ModifierFlag: shift, control, option, command). */
    juce::TextButton* findModifierToggle(int flag) const;
    juce::TextButton& getModifiersOnlyButton() noexcept { return modifiersOnlyButton; }
    juce::TextButton& getChangeButton() noexcept { return changeButton; }
    juce::TextButton& getClearButton() noexcept { return clearButton; }
    juce::TextButton& getHelpButton() noexcept { return helpButton; }
    juce::TextEditor& getDescriptionField() noexcept { return descriptionField; }
    OtherActionsList& getOtherActionsList() noexcept { return otherActions; }
    FileLaunchButton& getFileField() noexcept { return fileField; }
    const std::optional<GestureConfig>& getCurrentConfig() const noexcept { return current; }
    ActionKeyPressDetector& getKeyPressDetector() noexcept { return keyPressDetector; }

    /** The "?" button's text: what the "Other Actions" entries do on this system. */
    static juce::String getOtherActionsHelp();

private:
    struct ActionButton
    {
        std::unique_ptr<juce::TextButton> button;
        ActionKind kind;
        bool usesModifiers;
    };
    struct ModifierToggle
    {
        std::unique_ptr<juce::TextButton> button;
        int flag;
    };

    void addLabel(const char* text, juce::Rectangle<int> bounds);
    juce::TextButton& addActionButton(const char* text, ActionKind kind, bool usesModifiers,
                                      juce::Rectangle<int> bounds);
    void styleButton(juce::TextButton& button);
    void report(ActionKind kind, bool usesModifiers);
    void toggleModifier(ModifierToggle& toggle);
    void markButton(juce::TextButton& button);
    void startKeyCapture();
    void showHelp();
    bool hasCurrentAction() const;

    ActionSelectionCallback* callback;
    std::optional<GestureConfig> current;
    juce::ModifierKeys modifiers;
    ActionKeyPressDetector keyPressDetector;

    std::vector<std::unique_ptr<juce::Label>> labels;
    juce::TextEditor descriptionField;
    juce::TextButton clearButton, changeButton;
    juce::GroupComponent modifiersGroup;
    std::vector<ModifierToggle> modifierToggles;
    juce::TextButton keyPressButton, modifiersOnlyButton;
    std::vector<ActionButton> actionButtons;
    FileLaunchButton fileField;
    OtherActionsList otherActions;
    juce::TextButton helpButton;
    std::function<juce::TooltipWindow*()> tooltipWindow;
    std::unique_ptr<juce::TooltipWindow> ownTooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ActionSelectionComponent)
};

} // namespace korvana
