#pragma once

#include "actions/platform/InputGate.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace Leap
{
class Controller;
}

namespace korvana
{

/** The demo without a controller: plays the recordings installed with the program
    through the running program's own controller, so that the trackers, the
    executor, the notification windows, the highlights and the banner all see a
    hand. While it plays, the gestures' actions are held back (the input gate is
    closed) unless the user lets them act; when it ends, by itself or when stopped,
    the gate is set back as it was and the tracking service's source takes over
    again. Message thread, apart from the end of the recording, which arrives as a
    message. */
class DemoPlayer : private juce::MessageListener
{
public:
    struct Options
    {
        Leap::Controller* controller = nullptr;
        /** Gives the controller the tracking service's source again. */
        std::function<void()> restoreLiveSource;
        /** The switch of the gate in front of the desktop's input. */
        InputGate::Switch inputOpen;
        /** The recordings, played in this order; unreadable ones are skipped. */
        juce::Array<juce::File> recordings;
        /** Called whenever the demo starts or ends, or its actions are switched. */
        std::function<void()> stateChanged;
    };

    explicit DemoPlayer(Options options);
    /** Ends a running demo (the live source is not restored: the program is going). */
    ~DemoPlayer() override;

    /** Starts the demo; false, with the reason in problem (translated), when no
        recording could be read. Starting a running demo does nothing. */
    bool start(juce::String& problem);
    /** Ends the demo and restores what it changed. Nothing when it does not run. */
    void stop();
    bool isRunning() const noexcept { return running; }

    /** Lets the demo's gestures act on the desktop, or holds them back again. */
    void setActionsOn(bool on);
    bool areActionsOn() const;

    /** The file names of the demo's recordings, in playing order. */
    static juce::StringArray getRecordingNames();

private:
    void handleMessage(const juce::Message&) override;
    void finish(bool restoreSource);

    Options options;
    bool running = false;
    bool inputWasOpen = true;
    int generation = 0;

    JUCE_DECLARE_NON_COPYABLE(DemoPlayer)
};

} // namespace korvana
