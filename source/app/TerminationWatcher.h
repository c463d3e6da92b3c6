#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace korvana
{

/** Turns SIGTERM, SIGHUP and SIGINT (the session ending, a `kill`, Ctrl+C in the
    terminal) into an orderly quit on the message thread, so that everything the
    program holds down is released before it goes. The signal handler only writes
    to a pipe that the message loop watches: nothing polls. */
class TerminationWatcher
{
public:
    explicit TerminationWatcher(std::function<void()> onTermination);
    ~TerminationWatcher();

private:
    std::function<void()> onTermination;

    JUCE_DECLARE_NON_COPYABLE(TerminationWatcher)
};

} // namespace korvana
