#include "actions/platform/InputGuard.h"
#include "actions/platform/X11InputPlatform.h"
#include "app/CommandLine.h"
#include "app/InstanceChannel.h"
#include "app/KorvanaApplication.h"

#include <csignal>
#include <cstring>
#include <iostream>
#include <sys/prctl.h>
#include <unistd.h>

namespace
{
/** How long a second start tries to reach a program that holds the lock, which may
    be busy starting. */
constexpr int handOverTimeoutMs = 20000;

/** Taken before the application starts, held by it until it ends. */
std::unique_ptr<korvana::InstanceLock> instanceLock;

juce::JUCEApplicationBase* createKorvanaApplication()
{
    return new korvana::KorvanaApplication(std::move(instanceLock));
}

extern "C" void webViewSignalled(int, siginfo_t* info, void*)
{
    // The program ending its web view: leave as if asked to quit.
    if (info != nullptr && info->si_pid == getppid())
        _exit(0);
}

/** The help browser's web view runs in a child process (WebViewHost) that the
    program starts and ends: a signal meant for the program's terminal or session
    (Ctrl+C) is left to the program, which ends the view itself; the view ends when
    the program asks, and never outlives it. */
void prepareWebViewProcess()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1)
        _exit(0);

    struct sigaction fromProgram
    {
    };
    fromProgram.sa_sigaction = webViewSignalled;
    fromProgram.sa_flags = SA_SIGINFO;
    sigemptyset(&fromProgram.sa_mask);
    sigaction(SIGTERM, &fromProgram, nullptr);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
}
} // namespace

int main(int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &createKorvanaApplication;

    // The help browser runs its web view in a child process started from this
    // executable, known by its first argument.
    if (argc >= 2 && std::strcmp(argv[1], "--juce-gtkwebkitfork-child") == 0)
    {
        prepareWebViewProcess();
        return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
    }

    // The guard against stuck keys that a running Korvana starts (InputGuard).
    if (argc == 3 && std::strcmp(argv[1], "--input-guard") == 0)
        return korvana::InputGuard::runGuard(0, juce::File(juce::String::fromUTF8(argv[2])));

    // A pipe or socket whose other end has gone (the help's web view ended by
    // itself, a client of the instance socket leaving) is an error to handle where
    // it is written to, not a reason for the program to end.
    std::signal(SIGPIPE, SIG_IGN);

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));

    const auto request =
        korvana::CommandLine::parse(arguments, juce::File::getCurrentWorkingDirectory());
    if (request.request == korvana::CommandLine::Request::help)
    {
        std::cout << korvana::CommandLine::usage();
        return 0;
    }
    if (request.request == korvana::CommandLine::Request::version)
    {
        std::cout << "Korvana " << JUCE_APPLICATION_VERSION_STRING << '\n';
        return 0;
    }
    for (const auto& problem : request.problems)
        std::cerr << "korvana: " << problem << '\n';

    if (request.request == korvana::CommandLine::Request::action)
    {
        if (korvana::InstanceChannel::handOverAction(
                korvana::InstanceChannel::getDefaultSocketPath(), request.action))
            return 0;
        std::cerr << "korvana: Korvana is not running; start it first, then " << request.action
                  << " reaches it\n";
        return 1;
    }
    if (arguments.contains("--action") || arguments.joinIntoString(" ").contains("--action="))
        return 2; // an action that was not understood (reported above)

    if (!korvana::isX11DisplayAvailable())
    {
        std::cerr << "korvana: cannot open the X display"
                  << (std::getenv("DISPLAY") == nullptr ? " (DISPLAY is not set)" : "")
                  << "; Korvana needs an X11 desktop session.\n";
        return 1;
    }

    // While Korvana runs, a second start hands its document over and shows the
    // running program instead of driving the same input twice. The lock decides
    // who runs: never two programs at once, however slowly the first one answers.
    const auto socket = korvana::InstanceChannel::getDefaultSocketPath();
    instanceLock = std::make_unique<korvana::InstanceLock>(socket);
    if (instanceLock->getState() == korvana::InstanceLock::State::heldElsewhere)
    {
        using korvana::InstanceChannel;
        switch (InstanceChannel::handOverOrClaim(*instanceLock, request.document.getFullPathName(),
                                                 handOverTimeoutMs))
        {
        case InstanceChannel::SecondStart::handedOver:
            // `--demo` starts the demo in the running program.
            if (request.demo)
                InstanceChannel::handOverAction(socket, "demo");
            return 0;
        case InstanceChannel::SecondStart::claimed:
            break;
        case InstanceChannel::SecondStart::failed:
            std::cerr << "korvana: Korvana is already running but did not answer on "
                      << socket.getFullPathName() << "; nothing was handed over to it.\n";
            return 1;
        }
    }
    else if (!instanceLock->isOwned())
    {
        std::cerr << "korvana: " << instanceLock->getProblem() << '\n';
    }

    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
