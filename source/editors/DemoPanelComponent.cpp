/*
 * Shows what the demo is doing, a toggle for whether its gestures act, and a stop button, and
 * hands the user's clicks to the two Services callbacks. refresh sets the toggle without a
 * notification, so only a user's click reaches setActionsOn. Either callback may be empty and is
 * then skipped.
 */
#include "editors/DemoPanelComponent.h"

#include "editors/PanelStyle.h"

namespace korvana
{

DemoPanelComponent::DemoPanelComponent(Services s)
    : services(std::move(s))
{
    // The placeholder is replaced after translation, so a translated text keeps {product} as typed
    // and still gets the name.
    PanelStyle::label(
        *this, explanation,
        juce::translate("{product} is playing recorded hand motion, as if a controller saw a "
                        "hand: watch the gestures light up in the main window and the "
                        "notification windows appear. The gestures' actions are off, so "
                        "nothing is typed or clicked.")
            .replace("{product}", "Korvana"));
    explanation.setJustificationType(juce::Justification::topLeft);
    explanation.setMinimumHorizontalScale(1.0f);
    PanelStyle::toggle(*this, actionsToggle, juce::translate("Let the gestures act on the desktop"),
                       this);
    PanelStyle::button(*this, stopButton, juce::translate("Stop the Demo"), this);
    setSize(460, 220);
}

DemoPanelComponent::~DemoPanelComponent() = default;

void DemoPanelComponent::refresh(bool actionsOn)
{
    // No notification: showing the state must not call setActionsOn back.
    actionsToggle.setToggleState(actionsOn, juce::dontSendNotification);
}

void DemoPanelComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(PanelStyle::background));
}

void DemoPanelComponent::resized()
{
    // Laid out from the bottom up: the stop button centred at 160 x 24, then the toggle, and the
    // label takes whatever height is left above them.
    auto area = getLocalBounds().reduced(16, 12);
    stopButton.setBounds(area.removeFromBottom(24).withSizeKeepingCentre(160, 24));
    area.removeFromBottom(10);
    actionsToggle.setBounds(area.removeFromBottom(24));
    area.removeFromBottom(6);
    explanation.setBounds(area);
}

void DemoPanelComponent::buttonClicked(juce::Button* button)
{
    if (button == &actionsToggle && services.setActionsOn)
        services.setActionsOn(actionsToggle.getToggleState());
    else if (button == &stopButton && services.stop)
        services.stop();
}

} // namespace korvana
