/*
 * Turns the argument list into one CommandLine in a single left-to-right pass. It adds a problem
 * line for every argument it cannot use instead of stopping. Options set the request, the demo
 * flag or the action name. Every other non-empty argument is taken as a document path: it is
 * resolved against the working directory, checked for the .kvn extension, and kept only when no
 * document was named before it.
 */
#include "app/CommandLine.h"

#include "actions/HotKeyRegistry.h"

namespace korvana
{

CommandLine CommandLine::parse(const juce::StringArray& arguments,
                               const juce::File& workingDirectory)
{
    CommandLine result;
    for (int i = 0; i < arguments.size(); ++i)
    {
        // Quotes are stripped first, so a quoted "--demo" counts as --demo and a quoted path with
        // spaces resolves normally.
        const auto argument = arguments[i].unquoted();
        if (argument == "--action" || argument.startsWith("--action="))
        {
            // The separate form takes the next argument as the name and moves the index past it.
            // Past the end, juce::StringArray gives an empty string, so a trailing "--action"
            // yields an empty name.
            const auto name = argument == "--action"
                                  ? arguments[++i].unquoted()
                                  : argument.fromFirstOccurrenceOf("=", false, false);
            if (getHotKeyIdForActionName(name) == 0)
            {
                result.problems.add(name.isEmpty() ? juce::String("--action needs a name")
                                                   : "unknown action " + name.quoted());
                continue;
            }
            // Only a plain run becomes an action request: an earlier --help or --version keeps its
            // request, though the action name is still recorded. Of several valid actions, the
            // last one wins.
            if (result.request == Request::run)
                result.request = Request::action;
            result.action = name;
            continue;
        }
        if (argument == "--help" || argument == "-h")
        {
            result.request = Request::help;
            continue;
        }
        if (argument == "--demo")
        {
            result.demo = true;
            continue;
        }
        if (argument == "--version")
        {
            // Help wins over version in either order, and --version after --action replaces the
            // action request.
            if (result.request != Request::help)
                result.request = Request::version;
            continue;
        }
        // Empty arguments, including "" once unquoted, are skipped silently.
        if (argument.isEmpty())
            continue;
        if (argument.startsWithChar('-'))
        {
            result.problems.add("unknown option " + argument.quoted());
            continue;
        }

        // For example, "docs/a.kvn" with working directory /work becomes /work/docs/a.kvn. A path
        // that juce::File treats as absolute is used as it is.
        const auto file = juce::File::isAbsolutePath(argument)
                              ? juce::File(argument)
                              : workingDirectory.getChildFile(argument);
        if (!file.hasFileExtension(".kvn"))
            result.problems.add(argument.quoted() + " is not a Korvana document (.kvn)");
        else if (result.document != juce::File())
            result.problems.add("only one document can be opened; ignoring " + argument.quoted());
        else
            result.document = file;
    }
    return result;
}

juce::String CommandLine::usage()
{
    return "Usage: korvana [--demo] [DOCUMENT.kvn]\n"
           "       korvana --action NAME\n"
           "\n"
           "Turns hand gestures seen by a hand-tracking controller into keyboard, mouse,\n"
           "media and system input, by the profile in DOCUMENT.kvn (or the last one).\n"
           "While Korvana runs, starting it again hands the document to the running\n"
           "program and shows its window.\n"
           "\n"
           "  --action NAME  hand an action to the running Korvana and exit; NAME is one of\n"
           "                 toggle-sleep, left-trigger, left-steering, toggle-left,\n"
           "                 right-trigger, right-steering, toggle-right (for the keyboard\n"
           "                 shortcuts of a desktop where Korvana's own hotkeys do not work)\n"
           "      --demo     play recorded hand motion through Korvana, its actions off\n"
           "                 until allowed in the demo's window (no controller needed)\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n";
}

} // namespace korvana
