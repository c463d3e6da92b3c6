#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvana
{

/** The small window beside the demo without a controller: what is happening, a
    toggle that lets the demo's gestures act on the desktop (off at the start) and
    a button that ends the demo. Message thread. */
class DemoPanelComponent : public juce::Component, private juce::Button::Listener
{
public:
    struct Services
    {
        std::function<void(bool)> setActionsOn;
        std::function<void()> stop;
    };

    explicit DemoPanelComponent(Services services);
    ~DemoPanelComponent() override;

    /** Shows the state: whether the gestures act. */
    void refresh(bool actionsOn);

    juce::ToggleButton& getActionsToggle() noexcept { return actionsToggle; }
    juce::TextButton& getStopButton() noexcept { return stopButton; }

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked(juce::Button*) override;

    Services services;
    juce::Label explanation;
    juce::ToggleButton actionsToggle;
    juce::TextButton stopButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DemoPanelComponent)
};

} // namespace korvana
