/*
 * Turns the watched signals into a call on the message loop. The handler writes one byte into a
 * non-blocking pipe, and a file-descriptor callback on JUCE's Linux event loop drains the pipe and
 * calls onTermination. The pipe is process-wide and made once; the destructor restores the default
 * actions.
 */
#include "app/TerminationWatcher.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace korvana
{

namespace
{
// Shared by all instances and never closed; -1 until the first constructor creates it.
int signalPipe[2] = {-1, -1};

void requestTermination(int)
{
    // Saved and restored because write may set errno while the interrupted code is using it.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe makes write fail without blocking; the bytes already waiting still wake the
    // loop.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

constexpr int watchedSignals[] = {SIGTERM, SIGHUP, SIGINT};

void setHandler(void (*handler)(int))
{
    struct sigaction action
    {
    };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int signal : watchedSignals)
        sigaction(signal, &action, nullptr);
}
} // namespace

TerminationWatcher::TerminationWatcher(std::function<void()> callback)
    : onTermination(std::move(callback))
{
    // If the pipe cannot be made, no handler is installed and the signals keep their default
    // action.
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    juce::LinuxEventLoop::registerFdCallback(signalPipe[0],
                                             [this](int fd)
                                             {
                                                 char bytes[16];
                                                 // Drains every waiting byte, so a burst of signals
                                                 // gives one callback per wake-up.
                                                 while (::read(fd, bytes, sizeof(bytes)) > 0)
                                                 {
                                                 }
                                                 if (onTermination)
                                                     onTermination();
                                             });
    setHandler(requestTermination);
}

TerminationWatcher::~TerminationWatcher()
{
    // Default actions come back before the callback is unregistered, so a late signal ends the
    // process instead of writing to an unwatched pipe.
    setHandler(SIG_DFL);
    if (signalPipe[0] >= 0)
        juce::LinuxEventLoop::unregisterFdCallback(signalPipe[0]);
}

} // namespace korvana
