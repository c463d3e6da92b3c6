#include "app/CommandLine.h"

namespace korvana
{

CommandLine CommandLine::parse(const juce::StringArray& arguments,
                               const juce::File& workingDirectory)
{
    CommandLine result;
    for (const auto& raw : arguments)
    {
        const auto argument = raw.unquoted();
        if (argument == "--help" || argument == "-h")
        {
            result.request = Request::help;
            continue;
        }
        if (argument == "--version")
        {
            if (result.request != Request::help)
                result.request = Request::version;
            continue;
        }
        if (argument.isEmpty())
            continue;
        if (argument.startsWithChar('-'))
        {
            result.problems.add("unknown option " + argument.quoted());
            continue;
        }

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
    return "Usage: korvana [DOCUMENT.kvn]\n"
           "\n"
           "Turns hand gestures seen by a hand-tracking controller into keyboard, mouse,\n"
           "media and system input, by the profile in DOCUMENT.kvn (or the last one).\n"
           "While Korvana runs, starting it again hands the document to the running\n"
           "program and shows its window.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n";
}

} // namespace korvana
