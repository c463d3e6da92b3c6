/*
 * Starts JUCE and passes the arguments and streams to ReplayTool::run, whose exit code it returns;
 * SIGINT or SIGTERM sets a flag that ends a live run or --serve.
 */
#include "ReplayTool.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <iostream>

namespace
{
std::atomic<bool> interrupted{false};

extern "C" void onSignal(int)
{
    interrupted = true;
}
} // namespace

int main(int argc, char* argv[])
{
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    juce::ScopedJuceInitialiser_GUI juce;
    // Skips argv[0], since run expects the arguments without the program name.
    std::vector<std::string> args(argv + 1, argv + argc);
    return korvana::ReplayTool::run(args, std::cout, std::cerr, &interrupted);
}
