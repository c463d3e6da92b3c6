#pragma once

#include <juce_core/juce_core.h>

namespace korvana
{

/** What the document needs from the application that owns it: the recently opened
    files, the command manager and a place to show warnings. All calls arrive on the
    message thread. */
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;

    /** The first file of the recently opened files list, or a default File. */
    virtual juce::File getLastDocumentOpened() = 0;

    /** Puts the file at the top of the recently opened files list. */
    virtual void setLastDocumentOpened(const juce::File& file) = 0;

    /** Menus and buttons must re-read the state of their commands. */
    virtual void commandStatusChanged() = 0;

    /** Shows a warning without waiting for the user. Title and message are translated. */
    virtual void showWarning(const juce::String& title, const juce::String& message)
    {
        showWarningBox(title, message);
    }

    /** An asynchronous warning box with one "OK" button. */
    static void showWarningBox(const juce::String& title, const juce::String& message);
};

} // namespace korvana
