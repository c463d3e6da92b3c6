#include "actions/platform/X11InputPlatform.h"
#include "app/CommandLine.h"
#include "app/InstanceChannel.h"
#include "app/KorvanaApplication.h"

#include <cstring>
#include <iostream>

namespace
{
juce::JUCEApplicationBase* createKorvanaApplication()
{
    return new korvana::KorvanaApplication();
}
} // namespace

int main(int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &createKorvanaApplication;

    // The help browser runs its web view in a child process started from this
    // executable; JUCE recognises it by its first argument.
    if (argc >= 2 && std::strcmp(argv[1], "--juce-gtkwebkitfork-child") == 0)
        return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));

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

    if (!korvana::isX11DisplayAvailable())
    {
        std::cerr << "korvana: cannot open the X display"
                  << (std::getenv("DISPLAY") == nullptr ? " (DISPLAY is not set)" : "")
                  << "; Korvana needs an X11 desktop session.\n";
        return 1;
    }

    // While Korvana runs, a second start hands its document over and shows the
    // running program instead of driving the same input twice.
    if (korvana::InstanceChannel::handOver(korvana::InstanceChannel::getDefaultSocketPath(),
                                           request.document.getFullPathName()))
        return 0;

    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
