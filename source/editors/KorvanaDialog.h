#pragma once

#include "editors/FramePosition.h"
#include "editors/ScaledSizeLimits.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvana
{

/** The window of every dialog of the program (about box, preferences, document
    settings, help, release notes). Created once, hidden, and shown on command;
    closing only hides it. Escape, Return and Ctrl+W close it unless a control inside
    used the key first. */
class KorvanaDialog : public juce::DocumentWindow,
                      public juce::KeyListener,
                      private juce::MessageListener
{
public:
    /** @param content     owned by the dialog from now on
        @param relativeTo  the window to centre on (its frame sizes are added), or null
        @param width,height the content size; 0 takes the content's own size */
    KorvanaDialog(juce::Component* content, juce::Component* relativeTo, int width, int height,
                  int buttons);
    ~KorvanaDialog() override;

    void closeButtonPressed() override;
    void setVisible(bool shouldBeVisible) override;

    /** Called each time the dialog gets a new native window (every showing after a
        hiding), before the window appears: where the application marks it as its
        own and as belonging to the main window. */
    std::function<void(KorvanaDialog&)> onNativeWindowCreated;
    /** Called after the dialog was hidden: where the application hands the
        keyboard focus back to the main window, as closing a dialog does. */
    std::function<void()> onHidden;

    /** Lets the user change the height, not below minHeight; the width stays. */
    void allowHeightChange(int minHeight);

    // KeyListener, on the dialog itself: keys its controls did not use arrive here.
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    bool keyStateChanged(bool isKeyDown, juce::Component* originatingComponent) override;
    using juce::DocumentWindow::keyPressed;
    using juce::DocumentWindow::keyStateChanged;

private:
    void handleMessage(const juce::Message& message) override;

    FramePosition framePosition;
    ScaledSizeLimits heightLimits;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KorvanaDialog)
};

} // namespace korvana
