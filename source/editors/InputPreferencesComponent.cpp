/*
 * Lays out the "Input" group and fills its controls from the Services callbacks, any of which may
 * be empty. A missing getter leaves the list as it is or gives empty text. refresh runs when the
 * group becomes visible, every 500 ms while it is showing, and after each backend choice or
 * reconnect. That way the status text follows the desktop's state.
 */
#include "editors/InputPreferencesComponent.h"

#include "editors/PanelStyle.h"

namespace korvana
{

InputPreferencesComponent::InputPreferencesComponent(Services s)
    : services(std::move(s))
{
    PanelStyle::group(*this, group, "Input");
    PanelStyle::label(*this, backendLabel, "Input through:");
    PanelStyle::label(*this, statusLabel, {});
    PanelStyle::label(*this, reasonLabel, {});
    PanelStyle::label(*this, hotKeyLabel, {});
    for (auto* label : {&reasonLabel, &hotKeyLabel})
    {
        label->setFont(juce::Font(13.0f));
        label->setJustificationType(juce::Justification::topLeft);
        label->setMinimumHorizontalScale(1.0f);
    }

    // The ids are the stored values plus one.
    backendList.addItem(juce::translate("Automatic"), 1);
    backendList.addItem(juce::translate("X11 (XTest)"), 2);
    backendList.addItem(juce::translate("Desktop portal"), 3);
    backendList.addItem(juce::translate("uinput"), 4);
    backendList.setComponentID("inputBackend");
    backendList.addListener(this);
    addAndMakeVisible(backendList);

    PanelStyle::button(*this, reconnectButton, "Reconnect Input", this);
    reconnectButton.setComponentID("reconnectInput");

    setSize(648, preferredHeight);
    // The timer runs for the component's whole life, but its callback only refreshes while the
    // group is showing.
    startTimer(500);
}

InputPreferencesComponent::~InputPreferencesComponent()
{
    stopTimer();
}

void InputPreferencesComponent::refresh()
{
    // A stored 0 selects id 1, "Automatic". Without getBackend the list keeps its current
    // selection.
    if (services.getBackend)
        backendList.setSelectedId(services.getBackend() + 1, juce::dontSendNotification);
    const auto text = [](const std::function<juce::String()>& f)
    { return f ? f() : juce::String(); };
    statusLabel.setText(juce::translate("Active:") + " " + text(services.getBackendText),
                        juce::dontSendNotification);
    // The warning colour is shown only when the callback exists and returns true.
    const bool warning = services.hasWarning && services.hasWarning();
    statusLabel.setColour(juce::Label::textColourId,
                          warning ? juce::Colour(0xffffb040) : juce::Colours::white);
    reasonLabel.setText(text(services.getReasonText), juce::dontSendNotification);
    hotKeyLabel.setText(text(services.getHotKeyText), juce::dontSendNotification);
}

void InputPreferencesComponent::resized()
{
    group.setBounds(getLocalBounds());
    backendLabel.setBounds(16, 22, 112, 24);
    backendList.setBounds(136, 22, 200, 24);
    reconnectButton.setBounds(getWidth() - 16 - 170, 22, 170, 24);
    statusLabel.setBounds(16, 50, getWidth() - 32, 24);
    reasonLabel.setBounds(18, 76, getWidth() - 36, 38);
    hotKeyLabel.setBounds(18, 118, getWidth() - 36, 38);
}

void InputPreferencesComponent::visibilityChanged()
{
    if (isShowing())
        refresh();
}

void InputPreferencesComponent::timerCallback()
{
    if (isShowing())
        refresh();
}

void InputPreferencesComponent::comboBoxChanged(juce::ComboBox*)
{
    // getSelectedId gives 0 when nothing is selected, which becomes -1 and is not passed on.
    // "uinput" (id 4) is stored as 3.
    const auto backend = backendList.getSelectedId() - 1;
    if (backend >= 0 && services.setBackend)
        services.setBackend(backend);
    // Reads back the stored choice and the new status, so the list shows what was actually kept.
    refresh();
}

void InputPreferencesComponent::buttonClicked(juce::Button*)
{
    if (services.reconnect)
        services.reconnect();
    // Refreshing right after reconnecting shows the status at once rather than at the next timer
    // tick.
    refresh();
}

} // namespace korvana
