#include "app/TerminationWatcher.h"

#include <csignal>

namespace korvana
{

namespace
{
volatile std::sig_atomic_t terminationRequested = 0;

extern "C" void requestTermination(int)
{
    terminationRequested = 1;
}

constexpr int watchedSignals[] = {SIGTERM, SIGHUP, SIGINT};
} // namespace

TerminationWatcher::TerminationWatcher(std::function<void()> callback)
    : onTermination(std::move(callback))
{
    struct sigaction action
    {
    };
    action.sa_handler = requestTermination;
    sigemptyset(&action.sa_mask);
    for (const int signal : watchedSignals)
        sigaction(signal, &action, nullptr);

    // A signal handler may do almost nothing; the flag is looked at here.
    startTimer(200);
}

TerminationWatcher::~TerminationWatcher()
{
    stopTimer();
    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : watchedSignals)
        sigaction(signal, &action, nullptr);
}

void TerminationWatcher::timerCallback()
{
    if (terminationRequested == 0)
        return;
    terminationRequested = 0;
    if (onTermination)
        onTermination();
}

} // namespace korvana
