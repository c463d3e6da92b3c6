#pragma once

#include <juce_core/juce_core.h>

namespace korvana
{

/** Opens a user's file, folder or URL with the desktop's opener (xdg-open), or
    starts an executable file directly. The path is handed over as one argument of
    an argument list, never through a shell, so no character in it can run a command.
    The program is started detached (its own session, reaped at once) and the
    caller never waits for it. */
class Launcher
{
public:
    /** opener is the program that opens documents and URLs, looked up on PATH when
        it has no slash. */
    explicit Launcher(juce::String opener = "xdg-open");

    /** Opens target; returns false when nothing could be started (empty target,
        opener not found, fork failure). */
    bool open(const juce::String& target) const;

    /** The argument list that open(target) starts (for tests and diagnostics). */
    juce::StringArray argumentsFor(const juce::String& target) const;

    /** Starts argv[0] (looked up on PATH when it has no slash) with the remaining
        arguments, detached. */
    static bool startDetached(const juce::StringArray& arguments);

    /** The file that a program name resolves to on PATH, or an empty string. */
    static juce::String findOnPath(const juce::String& program);

private:
    juce::String opener;
};

} // namespace korvana
