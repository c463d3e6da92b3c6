/*
 * Builds a fixed-layout 470 x 396 panel in which each click, captured key, chosen file or list
 * entry becomes one call on the ActionSelectionCallback. Every styled TextButton goes through
 * styleButton, so all clicks land in buttonClicked, which dispatches by identity: modifier toggles
 * only update the shared modifiers value, while action buttons, Modifiers Only, Change and Clear
 * report at once. loadGestureConfig first calls resetSelection, then stores the binding in
 * current, restores its modifiers and marks its control; resized() derives the Change and Clear
 * visibility from current. Key capture is handed to keyPressDetector, which listens on
 * keyPressButton once that button has the focus.
 */
#include "editors/ActionSelectionComponent.h"

#include "actions/platform/NativeKeyReader.h"
#include "editors/ActionSelectionCallback.h"

namespace korvana
{

// Delegates with NativeKeyReader::getDefault(); the other constructor lets the caller pass the
// reader that keyPressDetector reads keys through.
ActionSelectionComponent::ActionSelectionComponent(ActionSelectionCallback* c)
    : ActionSelectionComponent(c, NativeKeyReader::getDefault())
{
}

ActionSelectionComponent::ActionSelectionComponent(ActionSelectionCallback* c,
                                                   NativeKeyReader& keyReader)
    : callback(c)
    , keyPressDetector(*this, keyReader)
    , fileField(*this)
{
    // Positions are absolute pixels inside the 470 x 396 size set at the end; resized() places
    // nothing and only switches Change and Clear on or off.
    addLabel(NEEDS_TRANS("Description"), {12, 8, 112, 16});
    descriptionField.setBounds(126, 4, 162, 24);
    descriptionField.setMultiLine(false);
    // Typing in the description is limited to 20 characters.
    descriptionField.setInputRestrictions(20);
    descriptionField.setTextToShowWhenEmpty(juce::translate("in your own words"),
                                            juce::Colour(0xffd3d3d3));
    descriptionField.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x33ffffff));
    descriptionField.setColour(juce::TextEditor::textColourId, juce::Colours::white);
    descriptionField.setColour(juce::TextEditor::highlightColourId, juce::Colour(0x66ffffff));
    descriptionField.setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    descriptionField.addListener(this);
    addAndMakeVisible(descriptionField);

    // Clear and Change are added hidden (addChildComponent); resized() shows them only while a
    // loaded binding has an action, since they edit that binding's description.
    for (auto [button, text, bounds] :
         {std::tuple{&clearButton, NEEDS_TRANS("Clear"), juce::Rectangle<int>(294, 4, 79, 24)},
          std::tuple{&changeButton, NEEDS_TRANS("Change"), juce::Rectangle<int>(376, 4, 79, 24)}})
    {
        button->setButtonText(juce::translate(text));
        button->setBounds(bounds);
        styleButton(*button);
        addChildComponent(*button);
    }

    // The top row is made without modifiers, so "No Action" always reaches the callback as
    // ActionKind::none with empty modifiers.
    addActionButton(NEEDS_TRANS("No Action"), ActionKind::none, false, {16, 44, 107, 24});
    addActionButton(NEEDS_TRANS("Switch Mode"), ActionKind::switchMode, false, {126, 44, 108, 24});
    addActionButton(NEEDS_TRANS("Sleep/Wake"), ActionKind::sleepWake, false, {237, 44, 108, 24});
    addActionButton(NEEDS_TRANS("Reposition"), ActionKind::reposition, false, {348, 44, 108, 24});

    modifiersGroup.setText(juce::translate("with Modifiers"));
    modifiersGroup.setColour(juce::GroupComponent::outlineColourId, juce::Colour(0x50ffffff));
    modifiersGroup.setColour(juce::GroupComponent::textColourId, juce::Colours::white);
    modifiersGroup.setBounds(4, 75, 462, 142);
    addAndMakeVisible(modifiersGroup);

    // Labelled as a Linux keyboard is; the flags are the document's (Super = command).
    const std::pair<const char*, int> toggles[] = {{NEEDS_TRANS("Shift"), ModifierFlag::shift},
                                                   {NEEDS_TRANS("Ctrl"), ModifierFlag::control},
                                                   {NEEDS_TRANS("Alt"), ModifierFlag::option},
                                                   {NEEDS_TRANS("Super"), ModifierFlag::command}};
    // Four toggles 83 px apart: x = 126, 209, 292, 375, the same columns the action rows below
    // use.
    int x = 126;
    for (const auto& [text, flag] : toggles)
    {
        auto button = std::make_unique<juce::TextButton>(juce::translate(text));
        button->setBounds(x, 93, 80, 24);
        styleButton(*button);
        addAndMakeVisible(*button);
        // Each toggle keeps its ModifierFlag bit; toggleModifier flips that bit in modifiers and
        // the button's toggle state together.
        modifierToggles.push_back({std::move(button), flag});
        x += 83;
    }

    addLabel(NEEDS_TRANS("Keyboard"), {12, 129, 112, 16});
    keyPressButton.setButtonText(juce::translate("Key Press..."));
    keyPressButton.setBounds(126, 125, 122, 24);
    styleButton(keyPressButton);
    // keyPressDetector hears keys only while keyPressButton has the keyboard focus, which
    // startKeyCapture grabs.
    keyPressButton.addKeyListener(&keyPressDetector);
    addAndMakeVisible(keyPressButton);

    // Not kept in actionButtons: its click reports only when at least one keyboard modifier toggle
    // is on.
    modifiersOnlyButton.setButtonText(juce::translate("Modifiers Only"));
    modifiersOnlyButton.setBounds(251, 125, 121, 24);
    styleButton(modifiersOnlyButton);
    addAndMakeVisible(modifiersOnlyButton);
    // Caps Lock is the one button in the keyboard row that carries the toggled modifiers.
    addActionButton(NEEDS_TRANS("Caps Lock"), ActionKind::capsLock, true, {375, 125, 80, 24});

    // Lays out one labelled row: the label 4 px below the row's top, buttons 80 px wide from x =
    // 126 stepping 83, so a fourth button lands at 375.
    const auto row = [this](const char* label, int y, bool withModifiers,
                            std::initializer_list<std::pair<const char*, ActionKind>> buttons)
    {
        addLabel(label, {12, y + 4, 112, 16});
        int column = 126;
        for (const auto& [text, kind] : buttons)
        {
            addActionButton(text, kind, withModifiers, {column, y, 80, 24});
            column += 83;
        }
    };
    row(NEEDS_TRANS("Scroll Wheel"), 153, true,
        {{NEEDS_TRANS("Up"), ActionKind::scrollUp},
         {NEEDS_TRANS("Down"), ActionKind::scrollDown},
         {NEEDS_TRANS("Left"), ActionKind::scrollLeft},
         {NEEDS_TRANS("Right"), ActionKind::scrollRight}});
    row(NEEDS_TRANS("Mouse Click"), 181, true,
        {{NEEDS_TRANS("Left"), ActionKind::leftClick},
         {NEEDS_TRANS("Center"), ActionKind::centerClick},
         {NEEDS_TRANS("Right"), ActionKind::rightClick},
         {NEEDS_TRANS("Double"), ActionKind::doubleClick}});
    row(NEEDS_TRANS("Mouse Move"), 230, false,
        {{NEEDS_TRANS("Up"), ActionKind::mouseMoveUp},
         {NEEDS_TRANS("Down"), ActionKind::mouseMoveDown},
         {NEEDS_TRANS("Left"), ActionKind::mouseMoveLeft},
         {NEEDS_TRANS("Right"), ActionKind::mouseMoveRight}});
    row(NEEDS_TRANS("Media Control"), 258, false,
        {{NEEDS_TRANS("Play"), ActionKind::mediaPlay},
         {NEEDS_TRANS("Rewind"), ActionKind::mediaRewind},
         {NEEDS_TRANS("Forward"), ActionKind::mediaFastForward}});
    // A row at y = 286 with no label of its own, placed by hand instead of through row().
    for (const auto& [text, kind, column] :
         {std::tuple{NEEDS_TRANS("Mute"), ActionKind::volumeMute, 126},
          std::tuple{NEEDS_TRANS("Quieter"), ActionKind::volumeQuieter, 209},
          std::tuple{NEEDS_TRANS("Louder"), ActionKind::volumeLouder, 292}})
        addActionButton(text, kind, false, {column, 286, 80, 24});

    addLabel(NEEDS_TRANS("System"), {12, 318, 112, 16});
    addActionButton(NEEDS_TRANS("Lock"), ActionKind::systemLock, false, {126, 314, 64, 24});
    addActionButton(NEEDS_TRANS("Sleep"), ActionKind::systemSleep, false, {193, 314, 63, 24});
    addActionButton(NEEDS_TRANS("Logout"), ActionKind::systemLogout, false, {259, 314, 63, 24});
    addActionButton(NEEDS_TRANS("Restart"), ActionKind::systemRestart, false, {325, 314, 63, 24});
    addActionButton(NEEDS_TRANS("Halt"), ActionKind::systemHalt, false, {391, 314, 64, 24});

    addLabel(NEEDS_TRANS("Launch File"), {12, 346, 112, 16});
    fileField.setBounds(126, 342, 338, 24);
    addAndMakeVisible(fileField);

    addLabel(NEEDS_TRANS("Other Actions"), {12, 376, 112, 16});
    otherActions.setBounds(126, 372, 294, 24);
    otherActions.addListener(this);
    addAndMakeVisible(otherActions);

    helpButton.setButtonText("?");
    helpButton.setBounds(424, 372, 40, 24);
    helpButton.setConnectedEdges(juce::Button::ConnectedOnLeft);
    // The tooltip holds the help text; showHelp displays that same text on a click.
    helpButton.setTooltip(getOtherActionsHelp());
    styleButton(helpButton);
    addAndMakeVisible(helpButton);

    setSize(470, 396);
}

ActionSelectionComponent::~ActionSelectionComponent()
{
    // Drops the listener registrations this panel made on its members; the styled buttons are
    // owned by the panel and go with it.
    keyPressButton.removeKeyListener(&keyPressDetector);
    otherActions.removeListener(this);
    descriptionField.removeListener(this);
}

juce::String ActionSelectionComponent::getOtherActionsHelp()
{
    return juce::translate(
        "These are other actions that are only available for the operating system that "
        "you're running and might not all function with every application. On Linux the "
        "brightness, illumination, media and video mirror entries send the keyboard's "
        "special keys, which work where the desktop or the application in front handles "
        "them; \"Show Desktop\" asks the window manager to show the desktop. \"Show "
        "Application Windows\", \"Show Dashboard\", \"Show Launchpad\" and \"Show Mission "
        "Control\" have no counterpart here and do nothing.");
}

void ActionSelectionComponent::addLabel(const char* text, juce::Rectangle<int> bounds)
{
    // Labels are kept in labels so they live as long as the panel; the text is translated here,
    // which is why callers pass untranslated NEEDS_TRANS keys.
    auto label = std::make_unique<juce::Label>(juce::String(), juce::translate(text));
    label->setFont(juce::Font(15.0f, juce::Font::bold));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setColour(juce::Label::textColourId, juce::Colours::white);
    label->setBorderSize({});
    label->setMinimumHorizontalScale(0.7f);
    label->setBounds(bounds);
    addAndMakeVisible(*label);
    labels.push_back(std::move(label));
}

void ActionSelectionComponent::styleButton(juce::TextButton& button)
{
    button.setColour(juce::TextButton::buttonColourId, juce::Colour(buttonColour));
    button.setColour(juce::TextButton::buttonOnColourId, juce::Colour(buttonOnColour));
    button.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    button.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    // Registering here makes every styled button, including those made by addActionButton, report
    // to buttonClicked.
    button.addListener(this);
}

juce::TextButton& ActionSelectionComponent::addActionButton(const char* text, ActionKind kind,
                                                            bool usesModifiers,
                                                            juce::Rectangle<int> bounds)
{
    auto button = std::make_unique<juce::TextButton>(juce::translate(text));
    button->setBounds(bounds);
    styleButton(*button);
    addAndMakeVisible(*button);
    // The order of actionButtons decides which entry findActionButton and buttonClicked match
    // first.
    actionButtons.push_back({std::move(button), kind, usesModifiers});
    return *actionButtons.back().button;
}

juce::TextButton* ActionSelectionComponent::findActionButton(ActionKind kind) const
{
    // Linear search returning the first button made for kind, or null for kinds without one, such
    // as ActionKind::keyPress, whose button is kept apart.
    for (const auto& entry : actionButtons)
        if (entry.kind == kind)
            return entry.button.get();
    return nullptr;
}

juce::TextButton* ActionSelectionComponent::findModifierToggle(int flag) const
{
    for (const auto& toggle : modifierToggles)
        if (toggle.flag == flag)
            return toggle.button.get();
    return nullptr;
}

void ActionSelectionComponent::setTooltipWindow(std::function<juce::TooltipWindow*()> window)
{
    // The stored function is asked at each help click, so the window it returns may change or be
    // null from one click to the next.
    tooltipWindow = std::move(window);
}

void ActionSelectionComponent::setTooltipWindow(juce::TooltipWindow* window)
{
    // Captures the raw pointer only; the window must stay alive for as long as the panel can show
    // help.
    setTooltipWindow([window] { return window; });
}

void ActionSelectionComponent::prepareForGesture(GestureCode code)
{
    auto* reposition = findActionButton(ActionKind::reposition);
    // Hidden and disabled for move gestures so it can't be clicked; every other category offers
    // it.
    const bool offered = gestureCategory(code) != GestureCategory::move;
    reposition->setVisible(offered);
    reposition->setEnabled(offered);
}

bool ActionSelectionComponent::isKeyPressTarget(juce::Component* component)
{
    return component == &keyPressButton;
}

ActionSelectionCallback* ActionSelectionComponent::getCallback()
{
    return callback;
}

juce::ModifierKeys ActionSelectionComponent::getModifiers()
{
    return modifiers;
}

juce::String ActionSelectionComponent::getDescription()
{
    return descriptionField.getText();
}

void ActionSelectionComponent::resetSelection()
{
    // Stops any capture in progress before the key button's caption is restored. The description
    // field and current are left as they are.
    keyPressDetector.endCapture();
    modifiers = juce::ModifierKeys();
    keyPressButton.setButtonText(juce::translate("Key Press..."));
    keyPressButton.setColour(juce::TextButton::buttonColourId, juce::Colour(buttonColour));
    fileField.clear();
    for (auto& toggle : modifierToggles)
        toggle.button->setToggleState(false, juce::dontSendNotification);
    // Notifications are off so clearing the list does not reach comboBoxChanged and report a
    // system key.
    otherActions.setSelectedId(0, juce::dontSendNotification);
    for (auto& entry : actionButtons)
        entry.button->setColour(juce::TextButton::buttonColourId, juce::Colour(buttonColour));
    modifiersOnlyButton.setColour(juce::TextButton::buttonColourId, juce::Colour(buttonColour));
}

void ActionSelectionComponent::markButton(juce::TextButton& button)
{
    button.setColour(juce::TextButton::buttonColourId, juce::Colour(buttonOnColour));
}

void ActionSelectionComponent::loadGestureConfig(const GestureConfig& config)
{
    // Clears marks and toggles left by the previous binding before this one is shown.
    resetSelection();
    current = config;
    // A binding without an action shows an empty description field.
    descriptionField.setText(
        config.action != ActionKind::none ? config.description : juce::String(), true);

    // Only keyboard modifier bits survive; with Shift and Super set, bits holds those two and
    // lights their two toggles, while any other flag bits are dropped.
    const int bits = config.modifierFlags.getRawFlags() & ModifierFlag::keyboardMask;
    modifiers = juce::ModifierKeys(bits);
    for (auto& toggle : modifierToggles)
        toggle.button->setToggleState((bits & toggle.flag) != 0, juce::dontSendNotification);

    // The control whose choice made this binding; kinds no control makes (the legacy
    // modifier kinds, media stop) mark nothing.
    if (config.action == ActionKind::keyPress)
    {
        markButton(keyPressButton);
        // The caption is built from the key code alone, since the toggles already show the
        // modifiers; a code with no name falls back to the default caption.
        const auto text = juce::KeyPress(config.keyCode, {}, 0).getTextDescription();
        keyPressButton.setButtonText(text.isNotEmpty() ? text : juce::translate("Key Press..."));
    }
    else if (config.action == ActionKind::modifiersOnly)
    {
        markButton(modifiersOnlyButton);
    }
    else if (config.action == ActionKind::systemKey)
    {
        otherActions.selectSystemKey(config.keyCode, juce::dontSendNotification);
    }
    else if (config.action == ActionKind::launchFile)
    {
        // An empty path leaves the file field as resetSelection cleared it.
        if (config.path.isNotEmpty())
            fileField.setCurrentFile(juce::File(config.path), false, juce::dontSendNotification);
    }
    else if (auto* button = findActionButton(config.action))
    {
        markButton(*button);
    }

    // current has just changed, so the Change and Clear visibility is recomputed.
    resized();
}

bool ActionSelectionComponent::hasCurrentAction() const
{
    return current.has_value() && current->action != ActionKind::none;
}

void ActionSelectionComponent::resized()
{
    const bool editable = hasCurrentAction();
    changeButton.setVisible(editable);
    clearButton.setVisible(editable);
}

void ActionSelectionComponent::visibilityChanged()
{
    // A capture the popup closed on stops reading keys.
    if (!isVisible() && keyPressDetector.isCapturing())
    {
        keyPressDetector.endCapture();
        keyPressButton.setButtonText(juce::translate("Key Press..."));
    }
}

void ActionSelectionComponent::report(ActionKind kind, bool usesModifiers)
{
    // With a null callback every choice is dropped.
    if (callback == nullptr)
        return;
    // Buttons made without modifiers send empty modifiers whatever the toggles show; No Action
    // also sends an empty description, every other kind the field's text.
    callback->actionSelected((int)kind, usesModifiers ? modifiers : juce::ModifierKeys(),
                             kind == ActionKind::none ? juce::String() : getDescription());
}

void ActionSelectionComponent::toggleModifier(ModifierToggle& toggle)
{
    // The button's current toggle state decides which way the bit flips; modifiers and the toggle
    // stay in step because both change here.
    const bool wasOn = toggle.button->getToggleState();
    modifiers = wasOn ? modifiers.withoutFlags(toggle.flag) : modifiers.withFlags(toggle.flag);
    toggle.button->setToggleState(!wasOn, juce::dontSendNotification);
}

void ActionSelectionComponent::startKeyCapture()
{
    // Unmarks a key press shown from a loaded binding, since the captured key will replace it.
    keyPressButton.setColour(juce::TextButton::buttonColourId, juce::Colour(buttonColour));
    keyPressButton.setButtonText(juce::translate("... waiting for keys"));
    keyPressButton.grabKeyboardFocus();
    // Focus comes first: the detector is a key listener on this button and sees only the keys the
    // button receives.
    keyPressDetector.beginCapture();
}

void ActionSelectionComponent::showHelp()
{
    // Asks the supplied window first; only when it gives none is a private window made, once, and
    // reused on later clicks.
    auto* window = tooltipWindow ? tooltipWindow() : nullptr;
    if (window == nullptr)
    {
        // Only ever shown by hand: it must not show every tooltip a second time.
        constexpr int neverOnItsOwn = 24 * 60 * 60 * 1000;
        if (ownTooltipWindow == nullptr)
            ownTooltipWindow = std::make_unique<juce::TooltipWindow>(nullptr, neverOnItsOwn);
        window = ownTooltipWindow.get();
    }
    // Shows the tip immediately at the current mouse position.
    window->displayTip(juce::Desktop::getMousePosition(), helpButton.getTooltip());
}

void ActionSelectionComponent::buttonClicked(juce::Button* button)
{
    // Toggles are checked first and only change modifiers; nothing reaches the callback until an
    // action is picked.
    for (auto& toggle : modifierToggles)
        if (button == toggle.button.get())
            return toggleModifier(toggle);

    if (button == &keyPressButton)
        return startKeyCapture();
    if (button == &helpButton)
        return showHelp();

    if (button == &modifiersOnlyButton)
    {
        // With no keyboard modifier on, the click is ignored, so Modifiers Only never arrives with
        // empty modifiers.
        if ((modifiers.getRawFlags() & ModifierFlag::keyboardMask) != 0)
            report(ActionKind::modifiersOnly, true);
        return;
    }

    if (button == &changeButton || button == &clearButton)
    {
        // Change sends the field's text and Clear an empty string, both for the loaded binding;
        // before loadGestureConfig nothing is sent.
        if (current.has_value() && callback != nullptr)
            callback->descriptionSelected(*current, button == &changeButton ? getDescription()
                                                                            : juce::String());
        return;
    }

    // Falls through to the plain action buttons, Caps Lock included; a button matched nowhere is
    // ignored.
    for (const auto& entry : actionButtons)
        if (button == entry.button.get())
            return report(entry.kind, entry.usesModifiers);
}

void ActionSelectionComponent::comboBoxChanged(juce::ComboBox* comboBox)
{
    // Other combo boxes and a null callback are ignored.
    if (comboBox != &otherActions || callback == nullptr)
        return;
    // An id that findById does not resolve reports nothing; a resolved entry goes out with the
    // field's description.
    if (const auto* entry = OtherActionsList::findById(otherActions.getSelectedId()))
        callback->systemKeySelected(entry->systemKey, getDescription());
}

void ActionSelectionComponent::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    // Return in the description field works like Change, but only while a binding with an action
    // is loaded.
    if (&editor == &descriptionField && hasCurrentAction() && callback != nullptr)
        callback->descriptionSelected(*current, getDescription());
}

} // namespace korvana
