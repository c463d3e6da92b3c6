#pragma once

#include "actions/platform/QueuedWindowEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <set>

namespace korvana
{

class KorvanaLookAndFeel;

/** Makes the windows that JUCE opens on its own (message boxes, the save question,
    the file chooser) behave as the desktop expects of a program's dialogs: each is
    marked as Korvana's (WindowIdentity) and as belonging to the main window, so
    the window manager keeps it above that window; the file chooser gets the
    desktop's title bar and frame, and its close button cancels it; when it saves,
    its file-name field takes the keyboard focus, so a typed name goes there.

    Every window of the program, the main window included, also has its X events
    that a reply read ahead handled (QueuedWindowEvents).

    It looks at each top-level window once, when something in it first takes the
    keyboard focus (a dialog takes it as it opens) or when it first paints (one the
    window manager opened without the focus); it does no work while nothing
    happens. Message thread. */
class DialogWindowPolicy : private juce::FocusChangeListener
{
public:
    /** owner: the window the dialogs belong to (null while there is none). */
    explicit DialogWindowPolicy(std::function<juce::Component*()> owner);
    ~DialogWindowPolicy() override;

    /** Looks at the top-level window at once, as if it had taken the focus (the main
        window only has its events watched). */
    void adopt(juce::Component& window);

    /** The save dialog's file-name field, or null when the window is no file
        chooser that saves. */
    static juce::TextEditor* findFileNameField(juce::Component& window);

    /** Answers the window manager's request to close the window, where JUCE's own
        window would ignore it (see WindowCloseRequests); true when answered. */
    static bool closeWithoutAnswer(unsigned long window);

private:
    static juce::Button* findCancelButton(juce::Component& dialog);
    void globalFocusChanged(juce::Component* focused) override;
    void focusFileName(juce::Component& window);

    std::function<juce::Component*()> owner;
    /** The native windows already looked at (a hidden and shown window gets a new
        one). */
    std::set<void*> seen;
    KorvanaLookAndFeel* lookAndFeel = nullptr;
    QueuedWindowEvents queuedEvents;
    /** The save dialog whose name field is still to take the focus, if any. */
    void* namePending = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE(DialogWindowPolicy)
};

} // namespace korvana
