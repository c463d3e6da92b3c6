#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace korvana
{

class KorvanaDocument;

/** What other threads (and the application itself) ask of the application on the
    message thread. */
class ApplicationMessage : public juce::Message
{
public:
    enum Kind
    {
        becomeControllerStateListener = 0,
        refreshTitle = 1,
        replaceDocument = 2, // document: the newly loaded one
        showMainWindow = 3,
        hideMainWindow = 4,
        showHelp = 5,
        controllerState = 6, // parameter: 1 connected, 0 disconnected
        showClickForOptions = 7,
        openOrLaunchFile = 8, // text: the path of a launchFile binding
        quitRequested = 9     // a termination signal arrived
    };

    ApplicationMessage(int kindToSend, juce::int64 parameterToSend, juce::String textToSend = {});
    /** A replaceDocument message; the document is deleted with the message unless
        the receiver takes it. */
    explicit ApplicationMessage(std::unique_ptr<KorvanaDocument> newDocument);
    ~ApplicationMessage() override;

    const int kind;
    const juce::int64 parameter;
    const juce::String text;
    mutable std::unique_ptr<KorvanaDocument> document;
};

} // namespace korvana
