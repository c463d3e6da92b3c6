#pragma once

#include "actions/platform/NativeKeyReader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace korvana
{

class PopupDialogContentComponent;

/** A small borderless modal window that opens next to the mouse pointer and hosts
    one selection panel (the action selection panel, the hotkey panel). It is made
    once by its owner and shown again for each use; hiding it ends its modal loop.
    Escape (unless a control inside uses it) and the round close button hide it.
    While it is shown, the keyboard's key events are read (NativeKeyReader), so a key
    captured inside knows its X keycode. */
class PopupDialogWindow : public juce::DialogWindow
{
public:
    /** @param hostedComponent owned from now on; deleted with the popup */
    PopupDialogWindow(juce::Component* hostedComponent, const juce::String& title);
    PopupDialogWindow(juce::Component* hostedComponent, const juce::String& title,
                      NativeKeyReader& keyReader);
    ~PopupDialogWindow() override;

    /** Shows the popup with this title next to the mouse pointer and runs a modal
        loop until it is hidden. Returns the modal result (0 when hidden). */
    int showPopup(const juce::String& title);

    /** Everything showPopup does except the loop: the popup is shown and modal, and
        the caller's message loop drives it. */
    void openPopup(const juce::String& title);

    /** Hiding also hides the hosted component and ends the modal state (result 0). */
    void setVisible(bool shouldBeVisible) override;
    void closeButtonPressed() override;
    /** Escape that no control inside used closes the popup. */
    bool keyPressed(const juce::KeyPress& key) override;

    juce::BorderSize<int> getBorderThickness() override { return {}; }
    juce::BorderSize<int> getContentComponentBorder() override { return {}; }

    juce::Component* getHostedComponent() const;
    PopupDialogContentComponent& getPopupContent() const { return *content; }

    /** Where a window of this size opens for a mouse position: 12 left of and 44
        above the pointer (so the pointer rests on the title), moved as little as
        needed to lie inside the user area. A window larger than the area keeps its
        top left corner inside. */
    static juce::Point<int> placeNextToPointer(juce::Point<int> mousePosition,
                                               juce::Rectangle<int> windowBounds,
                                               juce::Rectangle<int> userArea);

private:
    NativeKeyReader& keyReader;
    PopupDialogContentComponent* content = nullptr; // owned by the window
    std::optional<NativeKeyReader::ScopedReading> reading;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PopupDialogWindow)
};

} // namespace korvana
