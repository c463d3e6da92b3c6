#include "actions/platform/Launcher.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace korvana
{
namespace
{
bool isExecutableFile(const std::string& path)
{
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

/** Sets close-on-exec on every descriptor above stderr, so the started program
    inherits none of ours (display connections, sockets, pipes). */
void closeInheritedDescriptors()
{
#ifdef CLOSE_RANGE_CLOEXEC
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    const long limit = sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (limit > 0 ? (int)std::min(limit, 65536L) : 1024); ++fd)
    {
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0)
            fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}
} // namespace

Launcher::Launcher(juce::String openerToUse)
    : opener(std::move(openerToUse))
{
}

juce::String Launcher::findOnPath(const juce::String& program)
{
    if (program.isEmpty())
        return {};
    if (program.containsChar('/'))
        return isExecutableFile(program.toStdString()) ? program : juce::String();

    const auto path =
        juce::SystemStats::getEnvironmentVariable("PATH", "/usr/local/bin:/usr/bin:/bin");
    for (const auto& directory : juce::StringArray::fromTokens(path, ":", ""))
    {
        if (directory.isEmpty())
            continue; // an empty entry would mean the current directory
        const auto candidate = directory + "/" + program;
        if (isExecutableFile(candidate.toStdString()))
            return candidate;
    }
    return {};
}

juce::StringArray Launcher::argumentsFor(const juce::String& target) const
{
    if (target.isEmpty())
        return {};

    // A program file starts by itself; everything else goes to the desktop's opener.
    if (target.startsWithChar('/') && isExecutableFile(target.toStdString()))
        return {target};

    // A leading '-' would read as an option of the opener.
    return {opener, target.startsWithChar('-') ? "./" + target : target};
}

bool Launcher::open(const juce::String& target) const
{
    const auto arguments = argumentsFor(target);
    return !arguments.isEmpty() && startDetached(arguments);
}

bool Launcher::startDetached(const juce::StringArray& arguments)
{
    if (arguments.isEmpty())
        return false;

    const auto program = findOnPath(arguments[0]).toStdString();
    if (program.empty())
        return false;

    // Everything the child needs is prepared here; after fork it only makes system calls.
    std::vector<std::string> strings;
    for (const auto& argument : arguments)
        strings.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (auto& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;

    const pid_t child = fork();
    if (child < 0)
    {
        close(report[0]);
        close(report[1]);
        return false;
    }

    if (child == 0)
    {
        // The intermediate child: a session of its own, then the program in a grandchild
        // so that it is reparented to init and never becomes our zombie.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0)
            _exit(grandchild < 0 ? 1 : 0);

        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0)
        {
            dup2(devNull, STDIN_FILENO);
            close(devNull);
        }
        closeInheritedDescriptors();
        // The program starts as from a terminal: with the signals this one ignores
        // (a broken pipe) back to their defaults.
        signal(SIGPIPE, SIG_DFL);
        execv(program.c_str(), argv.data());
        const int error = errno;
        [[maybe_unused]] const auto written = write(report[1], &error, sizeof(error));
        _exit(127);
    }

    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }

    // The pipe closes on a successful exec; an error number arrives when exec failed.
    int execError = 0;
    ssize_t got = 0;
    do
    {
        got = read(report[0], &execError, sizeof(execError));
    } while (got < 0 && errno == EINTR);
    close(report[0]);

    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

} // namespace korvana
