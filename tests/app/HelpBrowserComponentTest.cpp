#include "app/HelpBrowserComponent.h"
#include "ForkedChildren.h"
#include "GuiTestHelpers.h"
#include "TestDisplay.h"
#include "app/ResourceLocations.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <map>
#include <thread>
#include <unistd.h>

namespace korvana
{
namespace
{

bool runUntil(const std::function<bool()>& done, int timeoutMs = 15000)
{
    return test::pumpUntil(done, timeoutMs);
}

/** The browsers' processes still running (in a test program the browser runs in a
    fork of it, not in a program of its own). */
int browserProcesses()
{
    return (int)test::forkedChildren().size();
}

/** Ends the test program when something waits for good, instead of the test run's
    timeout. */
class HangWatch
{
public:
    explicit HangWatch(int timeoutMs)
        : watcher(
              [this, timeoutMs]
              {
                  for (int waited = 0; waited < timeoutMs && !done; waited += 50)
                      std::this_thread::sleep_for(std::chrono::milliseconds(50));
                  if (!done)
                  {
                      fprintf(stderr, "closing the help browser waited for good\n");
                      test::endForkedChildren();
                      _exit(3);
                  }
              })
    {
    }
    ~HangWatch()
    {
        done = true;
        watcher.join();
    }

private:
    std::atomic<bool> done{false};
    std::thread watcher;
};

class HelpBrowserComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::hasTestDisplay())
            GTEST_SKIP() << "needs an X display";
        if (!HelpBrowserComponent::isWebKitAvailable())
            GTEST_SKIP() << "WebKitGTK is not installed";
        folder = juce::File::createTempFile("korvana help #1 %2 ?3");
        ASSERT_TRUE(folder.createDirectory());
    }
    void TearDown() override
    {
        if (folder != juce::File())
            folder.deleteRecursively();
    }

    /** A page in the test's folder with this heading, as the browser's address. */
    juce::URL writePage(const juce::String& heading)
    {
        const auto page = folder.getChildFile("index.html");
        EXPECT_TRUE(page.replaceWithText("<html><body><h1>" + heading + "</h1></body></html>"));
        return ResourceLocations::toFileUrl(page);
    }

    /** Shows the help component in a window of its own until the first page has loaded. */
    static void showUntilLoaded(HelpBrowserComponent& help, juce::DocumentWindow& window)
    {
        window.setContentNonOwned(&help, true);
        window.setVisible(true);
        ASSERT_TRUE(runUntil([&] { return help.getLastFinishedPage().startsWith("file:"); }))
            << help.getLastFinishedPage() << " / " << help.getLastLoadError();
    }

    juce::File folder;
};

TEST_F(HelpBrowserComponentTest, ShowsALocalPageWhoseFolderNameHoldsUrlCharacters)
{
    const auto page = writePage("Hello");
    HelpBrowserComponent help(page);
    juce::DocumentWindow window("Help", juce::Colours::white, 0);
    showUntilLoaded(help, window);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(help.getLastLoadError().isEmpty()) << help.getLastLoadError();
    EXPECT_EQ(juce::URL(help.getLastFinishedPage()).getLocalFile(), page.getLocalFile())
        << help.getLastFinishedPage() << " " << page.toString(false);
}

TEST_F(HelpBrowserComponentTest, AMissingPageShowsTheErrorPage)
{
    HelpBrowserComponent help(folder.getChildFile("missing.html").getFullPathName());
    juce::DocumentWindow window("Help", juce::Colours::white, 0);
    window.setContentNonOwned(&help, true);
    window.setVisible(true);

    ASSERT_TRUE(runUntil([&] { return help.getLastFinishedPage().startsWith("data:"); }))
        << help.getLastFinishedPage() << " / " << help.getLastLoadError();
    EXPECT_TRUE(help.getLastLoadError().isNotEmpty());
}

TEST_F(HelpBrowserComponentTest, ClosingWhileAPageLoadsReturnsAndEndsTheBrowsersProcess)
{
    const auto page = writePage("Hello");

    const HangWatch watch(90000);
    const int before = browserProcesses();
    // Closed by hiding its window and by deleting it outright (as quitting does),
    // each time while the page's events wait for the message thread, which is busy
    // elsewhere: at first while the page loads, then once it has loaded.
    for (const int busyMs : {300, 1500, 3000})
        for (const bool hide : {true, false})
        {
            SCOPED_TRACE(juce::String(busyMs) + (hide ? " ms, hidden" : " ms, deleted"));
            auto help = std::make_unique<HelpBrowserComponent>(page);
            juce::DocumentWindow window("Help", juce::Colours::white, 0);
            window.setContentNonOwned(help.get(), true);
            window.setVisible(true);
            ASSERT_TRUE(help->hasBrowser());
            EXPECT_EQ(browserProcesses() - before, 1);
            juce::Thread::sleep(busyMs);
            if (hide)
            {
                window.setVisible(false);
                EXPECT_FALSE(help->hasBrowser());
            }
            else
                help = nullptr;
            // The browser's process has ended with it, not merely been left behind.
            EXPECT_EQ(browserProcesses(), before);
            runUntil([] { return false; }, 200);
        }
}

TEST_F(HelpBrowserComponentTest, AWebViewThatEndsByItselfLeavesAWayToThePage)
{
    const auto page = writePage("Hello");
    HelpBrowserComponent help(page);
    juce::DocumentWindow window("Help", juce::Colours::white, 0);
    showUntilLoaded(help, window);
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(help.showsFallback());

    // The view's process dies (a crash, the system short of memory). Its window
    // goes with it, and requests about it fail: the program, as an application of
    // its own, has the framework's handler ignore such errors; this test program
    // needs one of its own, or Xlib's default would end it.
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    test::endForkedChildren();
    ASSERT_TRUE(runUntil([&] { return help.showsFallback(); }, 5000));
    EXPECT_EQ(browserProcesses(), 0);

    // Shown again, the help has a web view again.
    window.setVisible(false);
    EXPECT_FALSE(help.showsFallback());
    window.setVisible(true);
    ASSERT_TRUE(help.hasBrowser());
    EXPECT_FALSE(help.showsFallback());
    help.goToURL(page.withAnchor("again"));
    EXPECT_TRUE(runUntil([&] { return help.getLastFinishedPage().endsWith("#again"); }))
        << help.getLastFinishedPage();
    XSetErrorHandler(previous);
}

/** How many of 20 looks, 50 ms apart, found each other thread of this process
    running or ready to run (a thread that waits for something is asleep). */
std::map<int, int> busyLooks()
{
    std::map<int, int> busy;
    const auto self = juce::String((int)gettid());
    for (int look = 0; look < 20; ++look)
    {
        for (const auto& task :
             juce::File("/proc/self/task").findChildFiles(juce::File::findDirectories, false))
        {
            if (task.getFileName() == self)
                continue;
            const auto stat = task.getChildFile("stat").loadFileAsString();
            if (stat.fromLastOccurrenceOf(")", false, false).trim().startsWith("R"))
                ++busy[task.getFileName().getIntValue()];
        }
        test::pumpUntil([] { return false; }, 50);
    }
    return busy;
}

TEST_F(HelpBrowserComponentTest, NothingRunsWhileAPageIsShownOrAfterItsWindowClosed)
{
    const auto page = writePage("Still");
    HelpBrowserComponent help(page);
    juce::DocumentWindow window("Help", juce::Colours::white, 0);
    showUntilLoaded(help, window);
    if (HasFatalFailure())
        return;

    // A thread that reads the browser's messages by polling without waiting is
    // running or ready to run at nearly every look, however loaded the machine.
    for (const auto& [thread, looks] : busyLooks())
        EXPECT_LT(looks, 10) << "thread " << thread << " busy with the page shown";
    window.setVisible(false);
    for (const auto& [thread, looks] : busyLooks())
        EXPECT_LT(looks, 10) << "thread " << thread << " busy after the window closed";
}

} // namespace
} // namespace korvana
