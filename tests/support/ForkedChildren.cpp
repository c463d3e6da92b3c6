/*
 * Finds and kills processes whose parent is this process and whose executable is the same file.
 */
#include "ForkedChildren.h"

#include <juce_core/juce_core.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace korvana::test
{

std::vector<int> forkedChildren()
{
    const auto self = juce::File("/proc/self/exe").getLinkedTarget();
    const auto parent = juce::String(getpid());
    std::vector<int> children;
    for (const auto& entry : juce::File("/proc").findChildFiles(juce::File::findDirectories, false))
    {
        const int pid = entry.getFileName().getIntValue();
        if (pid <= 0)
            continue;
        const auto stat = entry.getChildFile("stat").loadFileAsString();
        // The command name in stat may hold spaces or parentheses, so only the text after the last
        // ")" is split. That text starts with a space, so token 1 is the state and token 2 the
        // parent pid. Zombies are left out.
        const auto fields =
            juce::StringArray::fromTokens(stat.fromLastOccurrenceOf(")", false, false), " ", "");
        if (fields.size() >= 3 && fields[1] != "Z" && fields[2] == parent &&
            entry.getChildFile("exe").getLinkedTarget() == self)
            children.push_back(pid);
    }
    return children;
}

void endForkedChildren()
{
    for (const int pid : forkedChildren())
    {
        kill(pid, SIGKILL);
        // Reaping after the kill keeps the child from lingering as a zombie.
        waitpid(pid, nullptr, 0);
    }
}

} // namespace korvana::test
