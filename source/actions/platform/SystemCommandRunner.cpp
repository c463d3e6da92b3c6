#include "actions/platform/SystemCommandRunner.h"

namespace korvana
{

int ChildProcessCommandRunner::run(const juce::StringArray& arguments)
{
    if (arguments.isEmpty() || arguments[0].isEmpty())
        return -1;

    // An argument list is executed directly (execvp); no shell sees it.
    juce::ChildProcess process;
    if (!process.start(arguments, 0))
        return -1;

    if (!process.waitForProcessToFinish(timeout))
        return -2;

    return (int)process.getExitCode();
}

} // namespace korvana
