#pragma once

#include <juce_core/juce_core.h>

namespace korvana
{

/** What the program was asked on its command line: `korvana [FILE.kvn]`,
    `--demo` (the demo without a controller), `--action NAME` (handed to the running program: a
   desktop's own keyboard shortcut can run it), `--help` or `--version`. A document may be named by
   an absolute path (also
    "~/...") or relative to the working directory; anything else is reported and
    otherwise ignored. */
struct CommandLine
{
    enum class Request
    {
        run,
        help,
        version,
        action
    };

    Request request = Request::run;
    /** The document to open, as an absolute file; a default File for none. */
    juce::File document;
    /** The action's name ("toggle-sleep", ...) for Request::action. */
    juce::String action;
    /** `--demo`: play the demo without a controller (in the running program). */
    bool demo = false;
    /** One line per argument that was not understood. */
    juce::StringArray problems;

    static CommandLine parse(const juce::StringArray& arguments,
                             const juce::File& workingDirectory);

    static juce::String usage();
};

} // namespace korvana
