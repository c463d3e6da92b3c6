/*
 * Tests CommandLine::parse, which turns the program's arguments and a working folder into a
 * request (run, help, version or action), an optional document, an action name, a demo flag and a
 * list of problems; each table case checks these fields after a single parse.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace korvana
{

TEST(CommandLineTest, ArgumentsTable)
{
    // A fixed working folder, so relative document paths resolve to known absolute ones.
    const juce::File cwd("/home/player/games");
    const auto home = juce::File("~").getFullPathName();
    struct Case
    {
        juce::StringArray arguments;
        CommandLine::Request request;
        juce::String document; // empty: none
        int problems;
    };
    // Help wins over version whatever their order; quotes around a path are stripped, and relative
    // and tilde paths are resolved. An unknown option, a file not ending in .kvn, a second
    // document or a lone dash each add one problem, while the first valid document is still kept;
    // the extension check ignores case.
    const Case cases[] = {
        {{}, CommandLine::Request::run, "", 0},
        {{"/tmp/profile.kvn"}, CommandLine::Request::run, "/tmp/profile.kvn", 0},
        {{"\"/tmp/with space.kvn\""}, CommandLine::Request::run, "/tmp/with space.kvn", 0},
        {{"racing.kvn"}, CommandLine::Request::run, "/home/player/games/racing.kvn", 0},
        {{"../racing.kvn"}, CommandLine::Request::run, "/home/player/racing.kvn", 0},
        {{"~/racing.kvn"}, CommandLine::Request::run, home + "/racing.kvn", 0},
        {{"--help"}, CommandLine::Request::help, "", 0},
        {{"-h", "x.kvn"}, CommandLine::Request::help, "/home/player/games/x.kvn", 0},
        {{"--version"}, CommandLine::Request::version, "", 0},
        {{"--version", "--help"}, CommandLine::Request::help, "", 0},
        {{"--fullscreen"}, CommandLine::Request::run, "", 1},
        {{"notes.txt"}, CommandLine::Request::run, "", 1},
        {{"a.kvn", "b.kvn"}, CommandLine::Request::run, "/home/player/games/a.kvn", 1},
        {{"-", "x.KVN"}, CommandLine::Request::run, "/home/player/games/x.KVN", 1},
    };
    for (const auto& c : cases)
    {
        const auto parsed = CommandLine::parse(c.arguments, cwd);
        SCOPED_TRACE(c.arguments.joinIntoString(" "));
        EXPECT_EQ(parsed.request, c.request);
        EXPECT_EQ(parsed.document.getFullPathName(), c.document);
        EXPECT_EQ(parsed.problems.size(), c.problems);
    }
}

TEST(CommandLineTest, ActionsForTheRunningProgram)
{
    const juce::File cwd("/home/player/games");
    struct Case
    {
        juce::StringArray arguments;
        CommandLine::Request request;
        juce::String action;
        int problems;
    };
    // An action name may follow as the next argument or after an equals sign; an unknown name, a
    // missing one or an option in its place leaves the request at run with one problem, and help
    // takes precedence while still recording the action.
    const Case cases[] = {
        {{"--action", "toggle-sleep"}, CommandLine::Request::action, "toggle-sleep", 0},
        {{"--action=right-steering"}, CommandLine::Request::action, "right-steering", 0},
        {{"--action", "toggle-left", "x.kvn"}, CommandLine::Request::action, "toggle-left", 0},
        {{"--action", "sleep"}, CommandLine::Request::run, "", 1},
        {{"--action"}, CommandLine::Request::run, "", 1},
        {{"--action", "--help"}, CommandLine::Request::run, "", 1}, // not a name
        {{"--help", "--action", "left-trigger"}, CommandLine::Request::help, "left-trigger", 0},
    };
    for (const auto& c : cases)
    {
        const auto parsed = CommandLine::parse(c.arguments, cwd);
        SCOPED_TRACE(c.arguments.joinIntoString(" "));
        EXPECT_EQ(parsed.request, c.request);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_EQ(parsed.problems.size(), c.problems);
    }
}

TEST(CommandLineTest, TheDemoRunsInTheProgramBesideADocument)
{
    const juce::File cwd("/home/player/games");
    const auto withDocument = CommandLine::parse({"--demo", "x.kvn"}, cwd);
    EXPECT_TRUE(withDocument.demo);
    EXPECT_EQ(withDocument.request, CommandLine::Request::run);
    EXPECT_EQ(withDocument.document.getFullPathName(), "/home/player/games/x.kvn");
    EXPECT_TRUE(withDocument.problems.isEmpty());

    EXPECT_FALSE(CommandLine::parse({"x.kvn"}, cwd).demo);
    // The demo flag takes no value, so --demo=1 is reported as a problem.
    EXPECT_EQ(CommandLine::parse({"--demo=1"}, cwd).problems.size(), 1);
    EXPECT_TRUE(CommandLine::usage().contains("--demo"));
}

} // namespace korvana
