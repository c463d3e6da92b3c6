// The real program on a bad day: a profile someone shared that declares entities,
// settings files that are broken or huge, a tracking service that floods, jumps
// about or freezes, crowds on the instance socket, and a folder someone else made.
// Watched as a person would: through another X client, the program's windows, its
// exit status and what it costs the machine. Times are waited for with generous
// bounds; what they took is recorded with the test's results.

#include "FrameStamper.h"
#include "ProgramJourneyTest.h"

#include "app/InstanceLock.h"
#include "document/DocumentConfig.h"
#include "document/DocumentWriter.h"
#include "document/GestureConfig.h"

#include <gtest/gtest.h>

#include "X11TestClient.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace korvana
{
namespace
{
using test::FrameStamper;
using test::heldFist;
using test::KorvanaProcess;
using test::TestHome;
using Frames = std::vector<LoopbackTrackingServer::RecordedFrame>;

constexpr GestureCode rightHandClosed = 0x10422;
constexpr std::int64_t grabClosedAt = 12440132937; // the first fist of grab.json

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

/** Milliseconds of CPU the process has used. */
double cpuMs(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto end = text.rfind(')');
    if (end == std::string::npos)
        return -1.0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15)
            ticks += std::stoll(field);
    return double(ticks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

/** Resident memory in kilobytes. */
long residentKb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

/** Waits until the process uses less than a tenth of a core over a quarter of a
    second; how long that took, or -1 when it never did. */
double waitForIdle(pid_t pid, int timeoutMs)
{
    const auto start = nowMs();
    while (nowMs() - start < timeoutMs)
    {
        const auto before = cpuMs(pid);
        const auto from = nowMs();
        juce::Thread::sleep(250);
        if (cpuMs(pid) - before < 0.1 * (nowMs() - from))
            return from - start;
    }
    return -1.0;
}

/** A settings file of many values, written directly (JUCE's own way of building it
    would take as long as reading it). */
void writeManySettings(const TestHome& home, int count, int valueBytes)
{
    home.settingsFile().getParentDirectory().createDirectory();
    juce::FileOutputStream out(home.settingsFile());
    out.setPosition(0);
    out.truncate();
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
        << "  <VALUE name=\"firstLaunch\" val=\"0\"/>\n";
    const auto filler = juce::String::repeatedString("x", valueBytes);
    for (int i = 0; i < count; ++i)
        out << "  <VALUE name=\"key" << i << "\" val=\"" << filler << "\"/>\n";
    out << "</PROPERTIES>\n";
}

void recordTime(const char* name, double milliseconds)
{
    ::testing::Test::RecordProperty(name,
                                    juce::String(juce::roundToInt(milliseconds)).toStdString());
    std::cerr << "measured: " << name << " " << juce::roundToInt(milliseconds) << " ms\n";
}

/** A client of the instance socket that connects and then takes its time; a
    crowding one does not wait for a place in the queue of connections. */
int connectTo(const juce::File& socket, bool crowding = false)
{
    const int fd =
        ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (crowding ? SOCK_NONBLOCK : 0), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.getFullPathName().toRawUTF8());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

class HostileUseJourneyTest : public test::ProgramJourneyTest
{
protected:
    /** The grab recording up to its first fist. */
    static Frames untilClosed()
    {
        Frames frames;
        for (const auto& frame : grab())
            if (frame.timestamp <= grabClosedAt + 50000)
                frames.push_back(frame);
        return frames;
    }

    juce::File socket() const { return home.runtime.getChildFile("korvana/instance"); }

    int countPrograms() const
    {
        int count = 0;
        for (const auto& entry : juce::RangedDirectoryIterator(juce::File("/proc"), false, "*",
                                                               juce::File::findDirectories))
        {
            const auto exe = entry.getFile().getChildFile("exe");
            char target[4096] = {};
            const auto n = readlink(exe.getFullPathName().toRawUTF8(), target, sizeof(target) - 1);
            if (n > 0 && juce::String(target) == KorvanaProcess::executable().getFullPathName())
            {
                // A program's key guard runs the same executable; it is not a program.
                juce::MemoryBlock arguments;
                entry.getFile().getChildFile("cmdline").loadFileAsData(arguments);
                if (std::string(static_cast<const char*>(arguments.getData()), arguments.getSize())
                        .find("--input-guard") != std::string::npos)
                    continue;
                juce::MemoryBlock environment;
                entry.getFile().getChildFile("environ").loadFileAsData(environment);
                const std::string variables(static_cast<const char*>(environment.getData()),
                                            environment.getSize());
                if (variables.find(home.runtime.getFullPathName().toStdString()) !=
                    std::string::npos)
                    ++count;
            }
        }
        return count;
    }
};

//==============================================================================
TEST_F(HostileUseJourneyTest, AProfileDeclaringEntitiesIsRefusedAtOnceAndTheProgramStaysWell)
{
    home.writeSettings(notFirstLaunch());
    KorvanaProcess app(home, {});
    const auto window = app.waitForWindow("^Korvana - untitled$", 30000);
    ASSERT_NE(window, 0u) << app.getErrorOutput();
    ASSERT_TRUE(waitUntilStarted());

    // Three levels of ten: a few hundred bytes that JUCE's parser would expand
    // for good, with the memory climbing by the gigabyte.
    const auto shared = home.root.getChildFile("shared.kvn");
    ASSERT_TRUE(shared.replaceWithText(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE korvana [\n"
        "<!ENTITY lol \"lol\">\n"
        "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
        "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n]>\n"
        "<korvana version=\"1.5.6\" os=\"linux\"><leap><game name=\"&lol3;\"/><gestures/>"
        "</leap></korvana>\n"));
    const auto memoryBefore = residentKb(app.getPid());

    const auto start = nowMs();
    {
        KorvanaProcess second(home, {shared.getFullPathName()});
        EXPECT_EQ(second.waitForExit(30000), 0) << second.getErrorOutput();
    }
    const auto refusal = app.waitForWindow("^Failed to open file", 20000);
    ASSERT_NE(refusal, 0u) << app.visibleWindowNames().joinIntoString(", ");
    recordTime("entity_profile_refused_after", nowMs() - start);
    EXPECT_LT(residentKb(app.getPid()) - memoryBefore, 50 * 1024);
    test::saveScreenshot("entity-profile-refused");

    // The running program answers as before: the refusal goes with Return, and the
    // next profile handed over opens.
    test::pressKeys(refusal, "Return");
    const auto good = writeProfile("good", 38);
    {
        KorvanaProcess second(home, {good.getFullPathName()});
        EXPECT_EQ(second.waitForExit(30000), 0) << second.getErrorOutput();
    }
    EXPECT_TRUE(
        test::waitUntil([&] { return test::windowName(window) == "Korvana - good"; }, 20000))
        << test::windowName(window);
    EXPECT_EQ(app.quitWithKeys(window), 0);
}

//==============================================================================
struct SettingsCase
{
    const char* name;
    std::function<void(const TestHome&)> write;
    bool setAside;
    bool bySignal; // ended by SIGTERM, else by Ctrl+Q
};

// The settings that are set aside start the program as a first start, with the help
// window, whose page may still be loading when the program quits.
TEST_F(HostileUseJourneyTest, BrokenOrHugeSettingsStartAndQuitLikeAnyOther)
{
    const auto values = [](juce::StringPairArray extra)
    {
        return [extra](const TestHome& h)
        {
            auto settings = notFirstLaunch();
            settings.addArray(extra);
            h.writeSettings(settings);
        };
    };
    const auto pair = [](const char* key, const char* value)
    {
        juce::StringPairArray a;
        a.set(key, value);
        return a;
    };
    // Many values: each one JUCE stores searches all before it.
    const auto many = [](int count, int valueBytes)
    { return [count, valueBytes](const TestHome& h) { writeManySettings(h, count, valueBytes); }; };

    const SettingsCase cases[] = {
        {"interval NaN", values(pair("minimalGestureInterval", "NaN")), false, false},
        {"transparency NaN", values(pair("hudTransparency", "NaN")), false, true},
        {"openness infinite", values(pair("opennessDetection", "inf")), false, false},
        {"33,000 small values in a megabyte", many(33000, 1), true, false},
        {"a 50 MB file", many(125000, 380), true, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestHome caseHome;
        c.write(caseHome);
        const auto start = nowMs();
        KorvanaProcess app(caseHome, {});
        if (c.setAside)
        {
            const auto warning = app.waitForWindow("Settings Reset", 60000);
            ASSERT_NE(warning, 0u) << app.visibleWindowNames().joinIntoString(", ");
            recordTime("huge_settings_set_aside_after", nowMs() - start);
            test::pressKeys(warning, "Return");
            EXPECT_TRUE(caseHome.settingsFile().getSiblingFile("Korvana.settings.bad").exists());
        }
        const auto window = app.waitForWindow("^Korvana - ", 60000);
        ASSERT_NE(window, 0u) << app.getErrorOutput();
        // (Settings set aside start as a first start, with the help browser.)
        if (!c.setAside)
        {
            EXPECT_GE(waitForIdle(app.getPid(), 20000), 0.0) << "idle once started";
        }

        const auto quitAt = nowMs();
        if (c.bySignal)
        {
            app.terminate();
            EXPECT_EQ(app.waitForExit(15000), 0);
        }
        else
        {
            EXPECT_EQ(app.quitWithKeys(window), 0);
        }
        recordTime(c.bySignal ? "settings_quit_by_signal" : "settings_quit_by_keys",
                   nowMs() - quitAt);
        EXPECT_LT(caseHome.settingsFile().getSize(), 100 * 1024) << "the settings written back";
    }
}

//==============================================================================
struct FloodCase
{
    const char* name;
    std::function<std::int64_t(int index)> timestamp;
    std::function<void(juce::DynamicObject&)> edit; // every other frame, or none
};

TEST_F(HostileUseJourneyTest, AFloodingServiceLeavesNothingBehindOnceItStops)
{
    // 2,000 frames a second of service time, sent as fast as the socket takes them.
    constexpr std::int64_t base = 40000000;
    const FloodCase cases[] = {
        {"every other frame at time 0",
         [](int i) { return i % 2 == 0 ? base + i * 500 : std::int64_t(0); }, nullptr},
        {"absurd numbers and times far ahead",
         [](int i) { return i % 2 == 0 ? base + i * 500 : std::int64_t(9000000000000000000) - i; },
         [](juce::DynamicObject& o)
         {
             if (auto* hands = o.getProperty("hands").getArray())
                 for (auto& hand : *hands)
                     if (auto* h = hand.getDynamicObject())
                     {
                         h->setProperty("palmPosition", juce::Array<juce::var>{1e30, -3e38, 0.0});
                         h->setProperty("palmVelocity", juce::Array<juce::var>{1e38, 1e38, 1e38});
                         h->setProperty("direction", juce::Array<juce::var>{0.0, 0.0, 0.0});
                     }
         }},
    };

    const auto recorded = grab();
    ASSERT_FALSE(recorded.empty());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackTrackingServer service;
        home.writeSettings(hiddenOnService(service));
        KorvanaProcess app(home, {});
        ASSERT_TRUE(waitUntilStarted()) << app.getErrorOutput();

        std::vector<FrameStamper> plain, edited;
        for (const auto& frame : recorded)
        {
            plain.emplace_back(frame);
            edited.emplace_back(frame, c.edit);
        }
        Frames flood;
        for (int i = 0; i < 20000; ++i)
        {
            const auto& stampers = c.edit != nullptr && i % 2 == 1 ? edited : plain;
            flood.push_back(
                stampers[std::size_t(i) % recorded.size()].make(c.timestamp(i), 1000 + i));
        }
        service.send(LoopbackTrackingServer::versionMessage());
        service.send(LoopbackTrackingServer::deviceEvent(true, true));
        const auto start = nowMs();
        service.sendFrames(flood, false);
        ASSERT_TRUE(service.waitUntilSent(180000));
        recordTime("flood_sent_in", nowMs() - start);

        // Once the service is quiet, so is the program: idle, answering at once,
        // and ending when asked.
        const auto idleAfter = waitForIdle(app.getPid(), 20000);
        EXPECT_GE(idleAfter, 0.0) << "still busy 20 s after the service stopped";
        recordTime("idle_after_the_service_stopped", idleAfter);
        EXPECT_LT(residentKb(app.getPid()), 400 * 1024);
        const auto askedAt = nowMs();
        {
            KorvanaProcess second(home, {});
            EXPECT_EQ(second.waitForExit(30000), 0);
        }
        EXPECT_NE(app.waitForWindow("^Korvana - ", 20000), 0u) << "the window shows when asked";
        recordTime("window_shown_after_a_second_start", nowMs() - askedAt);

        const auto quitAt = nowMs();
        app.terminate();
        EXPECT_EQ(app.waitForExit(15000), 0);
        recordTime("ended_after_sigterm", nowMs() - quitAt);
    }
}

//==============================================================================
TEST_F(HostileUseJourneyTest, ASecondStartGetsThroughSlowAndCrowdingClientsAndNoSecondProgramRuns)
{
    home.writeSettings(notFirstLaunch());
    KorvanaProcess app(home, {});
    const auto window = app.waitForWindow("^Korvana - untitled$", 30000);
    ASSERT_NE(window, 0u) << app.getErrorOutput();
    ASSERT_TRUE(waitUntilStarted());
    struct stat before
    {
    };
    ASSERT_EQ(lstat(socket().getFullPathName().toRawUTF8(), &before), 0);

    // One client sends a byte every 1.5 s; a thousand more connect and say nothing.
    std::atomic<bool> stop{false};
    std::thread dripper(
        [&]
        {
            const int fd = connectTo(socket());
            const std::string request = "korvana-instance-1\nshow";
            for (std::size_t i = 0; fd >= 0 && i < request.size() && !stop; ++i)
            {
                if (::send(fd, &request[i], 1, MSG_NOSIGNAL) != 1)
                    break;
                for (int waited = 0; waited < 1500 && !stop; waited += 10)
                    juce::Thread::sleep(10);
            }
            if (fd >= 0)
                ::close(fd);
        });
    std::vector<int> crowd;
    for (int i = 0; i < 1000; ++i)
        if (const int fd = connectTo(socket(), true); fd >= 0)
            crowd.push_back(fd);

    const auto other = writeProfile("other", 38);
    const auto start = nowMs();
    {
        KorvanaProcess second(home, {other.getFullPathName()});
        EXPECT_EQ(second.waitForExit(30000), 0) << second.getErrorOutput();
    }
    recordTime("second_start_handed_over_in", nowMs() - start);
    EXPECT_TRUE(
        test::waitUntil([&] { return test::windowName(window) == "Korvana - other"; }, 20000));

    stop = true;
    dripper.join();
    for (const int fd : crowd)
        ::close(fd);

    // Still one program, on the same socket, reachable by the next start.
    EXPECT_EQ(countPrograms(), 1);
    struct stat after
    {
    };
    ASSERT_EQ(lstat(socket().getFullPathName().toRawUTF8(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    {
        KorvanaProcess third(home, {});
        EXPECT_EQ(third.waitForExit(30000), 0);
    }
    EXPECT_TRUE(app.isRunning());
    EXPECT_EQ(app.quitWithKeys(window), 0);
}

TEST_F(HostileUseJourneyTest, ASecondStartThatCannotHandOverSaysSoAndRunsNothing)
{
    home.writeSettings(notFirstLaunch());
    // A program that took the name and hangs: it holds the lock and never answers.
    InstanceLock hung(socket());
    ASSERT_TRUE(hung.isOwned());

    const auto start = nowMs();
    KorvanaProcess second(home, {});
    EXPECT_EQ(second.waitForExit(60000), 1);
    recordTime("failed_hand_over_reported_after", nowMs() - start);
    EXPECT_TRUE(second.getErrorOutput().contains("did not answer")) << second.getErrorOutput();
    EXPECT_FALSE(access(socket().getFullPathName().toRawUTF8(), F_OK) == 0)
        << "it made no socket of its own";
}

TEST_F(HostileUseJourneyTest, AFolderSomeoneElseMadeIsRefusedWithAMessage)
{
    home.writeSettings(notFirstLaunch());
    // Made first by someone who lets everybody in.
    const auto squatted = home.runtime.getChildFile("korvana");
    ASSERT_EQ(mkdir(squatted.getFullPathName().toRawUTF8(), 0777), 0);
    ASSERT_EQ(chmod(squatted.getFullPathName().toRawUTF8(), 0777), 0);

    KorvanaProcess app(home, {});
    const auto warning = app.waitForWindow("^Unsafe Folder$", 30000);
    ASSERT_NE(warning, 0u) << app.visibleWindowNames().joinIntoString(", ");
    test::saveScreenshot("unsafe-folder-warning");
    EXPECT_TRUE(app.getErrorOutput().contains(squatted.getFullPathName())) << app.getErrorOutput();
    EXPECT_FALSE(squatted.getChildFile("instance").exists()) << "nothing of ours went in";
    test::pressKeys(warning, "Return");
    const auto window = app.waitForWindow("^Korvana - ", 20000);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(app.quitWithKeys(window), 0);
}

//==============================================================================
struct HeldKeyCase
{
    const char* name;
    // What happens while the key is held, given the app, the service and the frames
    // up to the fist; returns when it began.
    std::function<double(const TestHome&, LoopbackTrackingServer&, const Frames&)> happen;
};

TEST_F(HostileUseJourneyTest, NoKeyStaysDownWhenTheServiceFreezesOrTheProfileChanges)
{
    test::X11TestClient observer;
    ASSERT_TRUE(observer.isOpen());
    const int keyA = observer.keycode(XK_a);
    const int keyB = observer.keycode(XK_b);
    ASSERT_NE(keyA, keyB);
    const auto profile = writeProfile("fist-a", keyA);
    const auto other = writeProfile("fist-b", keyB);

    const HeldKeyCase cases[] = {
        {"the service goes silent with its connection open",
         [](auto&, auto&, const Frames&) { return nowMs(); }},
        {"another profile handed over while the hand stays closed",
         [&other](const TestHome& where, LoopbackTrackingServer& service, const Frames& frames)
         {
             service.sendFrames(heldFist(frames.back(), 60000), true);
             juce::Thread::sleep(300);
             const auto at = nowMs();
             KorvanaProcess second(where, {other.getFullPathName()});
             EXPECT_EQ(second.waitForExit(30000), 0);
             return at;
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackTrackingServer service;
        home.writeSettings(hiddenOnService(service));
        KorvanaProcess app(home, {profile.getFullPathName()});
        ASSERT_TRUE(waitUntilStarted()) << app.getErrorOutput();
        juce::Thread::sleep(500); // the document is swapped in on the next message

        XAutoRepeatOff(observer.display);
        service.send(LoopbackTrackingServer::versionMessage());
        service.send(LoopbackTrackingServer::deviceEvent(true, true));
        const auto frames = untilClosed();
        service.sendFrames(frames, true);
        ASSERT_TRUE(test::waitUntil([&] { return observer.isKeyDown(keyA); }, 20000));

        const auto from = c.happen(home, service, frames);
        EXPECT_TRUE(test::waitUntil([&] { return !observer.isKeyDown(keyA); }, 10000));
        recordTime("key_up_after", nowMs() - from);

        service.discardQueued();
        app.terminate();
        EXPECT_EQ(app.waitForExit(15000), 0);
        XAutoRepeatOn(observer.display);
    }
}

} // namespace
} // namespace korvana
