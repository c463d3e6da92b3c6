#pragma once

#include <juce_core/juce_core.h>

namespace korvana
{

/** Runs a system command (lock, sleep, log out, restart, power off) from an
    argument list, never through a shell. Injected into the platform layer so that
    tests can see the command without performing it. */
class SystemCommandRunner
{
public:
    virtual ~SystemCommandRunner() = default;

    /** Runs the command, waits for it and returns its exit code, or a negative
        number when it could not be started. */
    virtual int run(const juce::StringArray& arguments) = 0;
};

/** The real runner: starts the program directly (execvp of the first argument) and
    waits up to timeoutMs for it. */
class ChildProcessCommandRunner : public SystemCommandRunner
{
public:
    explicit ChildProcessCommandRunner(int timeoutMs = 30000)
        : timeout(timeoutMs)
    {
    }
    int run(const juce::StringArray& arguments) override;

private:
    int timeout;
};

} // namespace korvana
