// A key that a gesture holds through XTest must not stay down when the program dies,
// whatever ends it: the guard process lets go of it. On an X server of the test's own,
// started with -noreset, so that the server does not reset (and forget every key) when
// the program's connection goes.

#include "ProgramJourneyTest.h"

#include "document/DocumentConfig.h"
#include "document/DocumentWriter.h"
#include "document/GestureConfig.h"

#include <gtest/gtest.h>

// Xlib's macros would clash with JUCE's names: its header comes last.
#include "X11TestClient.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace korvana
{
namespace
{
constexpr GestureCode rightHandClosed = 0x10422;

/** Xvfb on a free display number (it picks one and tells it through -displayfd). */
class PrivateXServer
{
public:
    PrivateXServer()
    {
        int fds[2] = {-1, -1};
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        const char* argv[] = {"Xvfb", "-displayfd", "3", "-noreset",    "-nolisten",
                              "tcp",  "-screen",    "0", "1024x768x24", nullptr};
        if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);

        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (pid > 0 && poll(&p, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            name = ":" + number;
    }

    ~PrivateXServer()
    {
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    std::string name; // empty when it did not start

private:
    pid_t pid = -1;
};

class StuckKeyGuardTest : public test::ProgramJourneyTest
{
protected:
    void SetUp() override
    {
        ProgramJourneyTest::SetUp();
        if (IsSkipped())
            return;
        server = std::make_unique<PrivateXServer>();
        ASSERT_FALSE(server->name.empty()) << "Xvfb did not start";
        // This test's X clients, xdotool and the program all use the server.
        previousDisplay = std::getenv("DISPLAY");
        setenv("DISPLAY", server->name.c_str(), 1);
        observer = std::make_unique<test::X11TestClient>();
        ASSERT_TRUE(observer->isOpen());
        XAutoRepeatOff(observer->display);
    }

    void TearDown() override
    {
        observer = nullptr;
        if (!previousDisplay.empty())
            setenv("DISPLAY", previousDisplay.c_str(), 1);
    }

    juce::File writeProfile(int nativeCode)
    {
        std::map<GestureCode, GestureConfig> bindings;
        bindings[rightHandClosed] =
            GestureConfig(rightHandClosed, ActionKind::keyPress, juce::ModifierKeys(), 'A',
                          juce::uint32(nativeCode), {}, {});
        const auto file = home.root.getChildFile("fist.kvn");
        EXPECT_TRUE(DocumentWriter::write(DocumentConfig(), bindings, file).wasOk());
        return file;
    }

    /** Where the program's guard keeps its notes for this display. */
    juce::File guardNotes() const
    {
        juce::String suffix;
        for (auto c : juce::String(server->name))
            suffix << (juce::CharacterFunctions::isLetterOrDigit(c) || c == '.' ? c : '_');
        return home.runtime.getChildFile("korvana/held-input-" + suffix);
    }

    std::unique_ptr<PrivateXServer> server;
    std::unique_ptr<test::X11TestClient> observer;
    std::string previousDisplay;
};
} // namespace

TEST_F(StuckKeyGuardTest, AKeyHeldWhenTheProgramIsKilledComesUp)
{
    const int keyA = observer->keycode(XK_a);
    const auto profile = writeProfile(keyA);
    LoopbackTrackingServer service;
    home.writeSettings(hiddenOnService(service));

    test::KorvanaProcess app(home, {profile.getFullPathName()});
    ASSERT_TRUE(waitUntilStarted()) << app.getErrorOutput();

    // The service goes quiet right after the first fist: the key stays down.
    const std::int64_t closedAt = 12440132937;
    std::vector<LoopbackTrackingServer::RecordedFrame> untilClosed;
    for (const auto& frame : grab())
        if (frame.timestamp <= closedAt + 50000)
            untilClosed.push_back(frame);
    service.send(LoopbackTrackingServer::versionMessage());
    service.send(LoopbackTrackingServer::deviceEvent(true, true));
    service.sendFrames(untilClosed, true);
    ASSERT_TRUE(test::waitUntil([&] { return observer->isKeyDown(keyA); }, 15000))
        << app.getErrorOutput();
    // The guard has heard of it (its notes say so) before the program dies.
    ASSERT_TRUE(
        test::waitUntil([&] { return guardNotes().loadFileAsString().contains("k "); }, 5000));

    // No clean-up of its own can run.
    ASSERT_EQ(kill(app.getPid(), SIGKILL), 0);
    const auto killedAt = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE(test::waitUntil([&] { return !observer->isKeyDown(keyA); }, 5000));
    const auto upAfter = juce::Time::getMillisecondCounterHiRes() - killedAt;
    EXPECT_LE(upAfter, 200.0) << "the key came up after " << upAfter << " ms";
    RecordProperty("keyUpMilliseconds", juce::String(upAfter, 1).toStdString());
    EXPECT_EQ(app.waitForExit(5000), -2);
    // The guard ended too and took its notes with it.
    EXPECT_TRUE(test::waitUntil([&] { return !guardNotes().exists(); }, 5000));
}

TEST_F(StuckKeyGuardTest, KeysAnEarlierRunLeftDownAreReleasedAtStart)
{
    // An earlier run and its guard ended together while the guard's notes said that
    // 'b' was held (by an XTest request, as the program's would be).
    const int keyB = observer->keycode(XK_b);
    const int keyC = observer->keycode(XK_c);
    observer->fakeKey(keyB, true);
    observer->fakeKey(keyC, true); // held, but not by Korvana: it stays
    // The program's private folder, as it makes it.
    ASSERT_EQ(mkdir(guardNotes().getParentDirectory().getFullPathName().toRawUTF8(), 0700), 0);
    ASSERT_TRUE(guardNotes().replaceWithText("k " + juce::String(keyB) + "\n"));

    LoopbackTrackingServer service;
    home.writeSettings(hiddenOnService(service));
    test::KorvanaProcess app(home, {});
    ASSERT_TRUE(waitUntilStarted()) << app.getErrorOutput();

    EXPECT_TRUE(test::waitUntil([&] { return !observer->isKeyDown(keyB); }, 10000));
    EXPECT_TRUE(observer->isKeyDown(keyC));
    observer->fakeKey(keyC, false);

    app.terminate();
    EXPECT_EQ(app.waitForExit(15000), 0) << app.getErrorOutput();
}

} // namespace korvana
