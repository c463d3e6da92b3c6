#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace korvana
{

/** The inside of a PopupDialogWindow: a dark rounded panel with a title strip that
    drags the window, a round close button at the top left, and the hosted component
    below the title. Owns the hosted component. */
class PopupDialogContentComponent : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int titleHeight = 32;
    static constexpr int hostedX = 6;
    static constexpr int hostedY = 30;
    /** The content is this much wider and higher than the hosted component. */
    static constexpr int extraWidth = 12;
    static constexpr int extraHeight = 44;

    /** @param hosted owned from now on */
    PopupDialogContentComponent(juce::Component* hosted, const juce::String& title);
    ~PopupDialogContentComponent() override;

    juce::Component* getHostedComponent() const noexcept { return hosted.get(); }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Button& getCloseButton() noexcept { return *closeButton; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;

    /** The close button's pictures: a dark disc of diameter 100 with a cross cut out,
        on a light ring of diameter 120 (a 120 x 120 box); the mouse-over disc is
        lighter. */
    static std::unique_ptr<juce::Drawable> createCloseImage(bool mouseOver);

private:
    juce::Label titleLabel;
    std::unique_ptr<juce::DrawableButton> closeButton;
    std::unique_ptr<juce::Component> hosted;
    juce::ComponentDragger windowDragger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PopupDialogContentComponent)
};

} // namespace korvana
