#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

class ActionSelector;
class NativeKeyReader;

/** The key capture of a selection panel: a key listener on the panel's capture
    button. Every key press that reaches it is consumed (Return, Space, Tab and
    Escape included); one that comes from the capture button is completed with the
    X keycode of the physical key (NativeKeyReader) and handed to the panel's
    callback (keyPressSelected) with the panel's modifiers and description, after
    which the panel is reset.

    The panel calls beginCapture() when its capture button is clicked, so only keys
    pressed from then on are matched; the popup window reads key events while it is
    shown, so a capture button reached with Tab works as well. */
class ActionKeyPressDetector : public juce::KeyListener
{
public:
    explicit ActionKeyPressDetector(ActionSelector& selector);
    ActionKeyPressDetector(ActionSelector& selector, NativeKeyReader& reader);
    ~ActionKeyPressDetector() override;

    /** Key presses from now on are the capture's (until a key arrives or endCapture). */
    void beginCapture();
    /** Stops a capture that beginCapture() started without a key (popup closed). */
    void endCapture();
    bool isCapturing() const noexcept { return capturing; }

    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::KeyListener::keyStateChanged;

private:
    ActionSelector& selector;
    NativeKeyReader& reader;
    bool capturing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ActionKeyPressDetector)
};

} // namespace korvana
