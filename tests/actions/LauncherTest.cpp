/*
 * These tests exercise Launcher, which starts an opener program found on PATH with a target as its
 * single argument, or starts an executable target directly, without waiting for it. The fixture
 * puts a temporary folder first on PATH with a shell-script fake opener in it. The opener records
 * its parent pid, its argument count and its arguments, NUL-separated, into a file named
 * "received". waitForReceived polls for that file, splits it into parts and deletes it, so each
 * open() is read exactly once.
 */
#include "actions/platform/Launcher.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace korvana
{
namespace
{

/** A temporary folder with a fake opener in it, put first on PATH for the test. */
class LauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The unique temp-file name is used as a directory.
        folder = juce::File::createTempFile("korvana-launcher");
        ASSERT_TRUE(folder.createDirectory());

        // The fake opener writes its argument count, its arguments (NUL-separated) and
        // its parent's pid; with a "wait" file present it first waits for "go".
        opener = folder.getChildFile("korvana-fake-open");
        // The script writes out.tmp and then renames it, so the file "received" appears complete.
        // Its wait loop gives up after 100 × 0.1 s = 10 s even if "go" never appears.
        ASSERT_TRUE(
            opener.replaceWithText("#!/bin/sh\n"
                                   "dir=\"$(dirname \"$0\")\"\n"
                                   "if [ -e \"$dir/wait\" ]; then\n"
                                   "  i=0; while [ ! -e \"$dir/go\" ] && [ $i -lt 100 ]; do\n"
                                   "    sleep 0.1; i=$((i+1)); done\n"
                                   "fi\n"
                                   "printf '%s\\0' \"$PPID\" \"$#\" \"$@\" > \"$dir/out.tmp\"\n"
                                   "mv \"$dir/out.tmp\" \"$dir/received\"\n",
                                   false, false, "\n"));
        ASSERT_TRUE(opener.setExecutePermission(true));

        oldPath = juce::SystemStats::getEnvironmentVariable("PATH", "/usr/bin:/bin");
        // Prepending the folder makes the fake opener win over any real one. TearDown restores the
        // old value, or "/usr/bin:/bin" if PATH was unset.
        setenv("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    void TearDown() override
    {
        setenv("PATH", oldPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    /** What the fake opener received: parent pid, argument count, arguments. */
    juce::StringArray waitForReceived()
    {
        const auto file = folder.getChildFile("received");
        // The poll lasts up to 200 × 25 ms = 5 s. If the file never appears, loading yields no
        // bytes and zero parts, so the callers' size checks fail.
        for (int i = 0; i < 200 && !file.existsAsFile(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));

        juce::MemoryBlock bytes;
        file.loadFileAsData(bytes);
        // Deleting the file lets the next open() in the same test wait for a fresh one.
        file.deleteFile();

        juce::StringArray parts;
        const auto* data = static_cast<const char*>(bytes.getData());
        size_t start = 0;
        // printf terminates every field with a NUL, so each NUL closes one part and no trailing
        // part is left. For example, pid, "1" and the target give 3 parts.
        for (size_t i = 0; i < bytes.getSize(); ++i)
            if (data[i] == '\0')
            {
                parts.add(juce::String::fromUTF8(data + start, (int)(i - start)));
                start = i + 1;
            }
        return parts;
    }

    juce::File folder;
    juce::File opener;
    juce::String oldPath;
};

TEST_F(LauncherTest, PathReachesTheOpenerAsExactlyOneArgument)
{
    // Any of the targets run through a shell would create this file; the final check expects it
    // never exists.
    const auto injected = folder.getChildFile("injected").getFullPathName();
    const juce::String targets[] = {
        folder.getFullPathName() + "/with spaces/and  double  spaces.txt",
        "it's a \"quoted\" name.pdf",
        "a;touch " + injected + ";b",
        "$(touch " + injected + ")",
        "`touch " + injected + "`",
        "x' ; touch " + injected + " ; echo '",
        "line\nbreak & | > < * ? ~ \\ !",
        "https://example.invalid/?q=a&b=$(id)",
        "Korean 한글 파일.txt",
    };

    const Launcher launcher("korvana-fake-open");
    for (const auto& target : targets)
    {
        ASSERT_TRUE(launcher.open(target)) << target;
        const auto received = waitForReceived();
        // Three parts are expected: parent pid, argument count and the target. A count of "1"
        // shows that spaces, quotes and newlines did not split the target.
        ASSERT_EQ(received.size(), 3) << target;
        EXPECT_EQ(received[1], "1") << target;
        EXPECT_EQ(received[2], target);
    }
    EXPECT_FALSE(juce::File(injected).exists());
}

TEST_F(LauncherTest, LeadingDashIsNotReadAsAnOption)
{
    const Launcher launcher("korvana-fake-open");
    // argumentsFor gives the argv that would be run: the opener, then the target, with "./" put
    // before a leading dash.
    EXPECT_EQ(launcher.argumentsFor("--help"),
              juce::StringArray({"korvana-fake-open", "./--help"}));
    ASSERT_TRUE(launcher.open("-x"));
    const auto received = waitForReceived();
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[2], "./-x");
}

TEST_F(LauncherTest, ExecutableFileStartsDirectlyWithoutArguments)
{
    // Spaces, a semicolon and $(x) in the name would break if the program went through a shell; it
    // is a copy of the opener, so it records its own arguments.
    const auto program = folder.getChildFile("my tool; $(x).sh");
    ASSERT_TRUE(opener.copyFileTo(program));
    ASSERT_TRUE(program.setExecutePermission(true));

    const Launcher launcher("korvana-fake-open");
    EXPECT_EQ(launcher.argumentsFor(program.getFullPathName()),
              juce::StringArray(program.getFullPathName()));
    ASSERT_TRUE(launcher.open(program.getFullPathName()));
    const auto received = waitForReceived();
    // Two parts, parent pid and "0", mean the program got no arguments.
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[1], "0");
}

TEST_F(LauncherTest, CallerDoesNotWaitAndTheProgramIsDetached)
{
    // With "wait" present, the opener blocks until "go" exists.
    ASSERT_TRUE(folder.getChildFile("wait").create());

    const Launcher launcher("korvana-fake-open");
    // open() must return while the opener is still blocked, so "received" must not exist yet.
    ASSERT_TRUE(launcher.open("document.odt"));

    // Had open() waited for the opener, the opener would have given up waiting and
    // written its file already.
    EXPECT_FALSE(folder.getChildFile("received").exists());
    ASSERT_TRUE(folder.getChildFile("go").create());

    const auto received = waitForReceived();
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[2], "document.odt");
    // The opener's parent is not this test process.
    EXPECT_NE(received[0].getIntValue(), (int)getpid()); // not our child
}

TEST_F(LauncherTest, AStartedProgramGetsTheSignalsThisOneIgnoresBackAsDefaults)
{
    // The program ignores a broken pipe; what it starts must not inherit that (a
    // shell pipeline in it would never end on one).
    const auto program = folder.getChildFile("signals.sh");
    ASSERT_TRUE(program.replaceWithText("#!/bin/sh\n"
                                        "dir=\"$(dirname \"$0\")\"\n"
                                        "grep SigIgn /proc/self/status > \"$dir/out.tmp\"\n"
                                        "mv \"$dir/out.tmp\" \"$dir/ignored\"\n",
                                        false, false, "\n"));
    ASSERT_TRUE(program.setExecutePermission(true));

    // SIGPIPE is ignored only around open() and restored at once, so the child sees what this
    // process had at launch time.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const bool started = Launcher("korvana-fake-open").open(program.getFullPathName());
    std::signal(SIGPIPE, previous);
    ASSERT_TRUE(started);

    const auto file = folder.getChildFile("ignored");
    for (int i = 0; i < 200 && !file.existsAsFile(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The SigIgn value is a hex mask in which signal n is bit n-1; SIGPIPE (13) is bit 12, 0x1000.
    const auto mask = file.loadFileAsString().fromFirstOccurrenceOf(":", false, false).trim();
    ASSERT_TRUE(mask.isNotEmpty());
    EXPECT_EQ(mask.getHexValue64() & (1ll << (SIGPIPE - 1)), 0) << mask;
}

TEST_F(LauncherTest, NothingToStartIsReportedAsFailure)
{
    // An empty target, an opener missing from PATH, an empty argv and a nonexistent program all
    // report false. findOnPath gives the full path, or an empty string when nothing is found.
    EXPECT_FALSE(Launcher("korvana-fake-open").open({}));
    EXPECT_FALSE(Launcher("korvana-no-such-opener").open("file.txt"));
    EXPECT_FALSE(Launcher::startDetached({}));
    EXPECT_FALSE(Launcher::startDetached({"/nonexistent/program"}));
    EXPECT_EQ(Launcher::findOnPath("korvana-fake-open"), opener.getFullPathName());
    EXPECT_TRUE(Launcher::findOnPath("korvana-no-such-opener").isEmpty());
}

} // namespace
} // namespace korvana
