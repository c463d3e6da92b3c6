/*
 * Checks that the help browser, shown in a real window, loads a local page and shows an error page
 * for a missing one. Each test gets a fresh temporary folder whose name holds '#', '%' and '?',
 * skips without a display or WebKit, then pumps the message loop until the browser reports a
 * finished page.
 */
#include "app/HelpBrowserComponent.h"
#include "GuiTestHelpers.h"
#include "TestDisplay.h"
#include "app/ResourceLocations.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{

bool runUntil(const std::function<bool()>& done, int timeoutMs = 15000)
{
    return test::pumpUntil(done, timeoutMs);
}

class HelpBrowserComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name; the next line makes it a folder, which
        // TearDown removes with everything in it.
        folder = juce::File::createTempFile("korvana help #1 %2 ?3");
        ASSERT_TRUE(folder.createDirectory());
    }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};

TEST_F(HelpBrowserComponentTest, ShowsALocalPageWhoseFolderNameHoldsUrlCharacters)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";
    if (!HelpBrowserComponent::isWebKitAvailable())
        GTEST_SKIP() << "WebKitGTK is not installed";

    const auto page = folder.getChildFile("index.html");
    ASSERT_TRUE(page.replaceWithText("<html><body><h1 id='a'>Hello</h1></body></html>"));

    // help is declared before window, so the window, which does not own it, is destroyed first.
    HelpBrowserComponent help(ResourceLocations::toFileUrl(page));
    juce::DocumentWindow window("Help", juce::Colours::white, 0);
    window.setContentNonOwned(&help, true);
    window.setVisible(true);

    ASSERT_TRUE(runUntil([&] { return help.getLastFinishedPage().startsWith("file:"); }))
        << help.getLastFinishedPage() << " / " << help.getLastLoadError();
    EXPECT_TRUE(help.getLastLoadError().isEmpty()) << help.getLastLoadError();
    // Decoding back to the same file shows that '#', '%' and '?' in the folder name were escaped
    // rather than read as a fragment, an escape or a query.
    EXPECT_EQ(juce::URL(help.getLastFinishedPage()).getLocalFile(), page)
        << help.getLastFinishedPage() << " " << page.getFullPathName();
}

TEST_F(HelpBrowserComponentTest, AMissingPageShowsTheErrorPage)
{
    if (!test::hasTestDisplay())
        GTEST_SKIP() << "needs an X display";
    if (!HelpBrowserComponent::isWebKitAvailable())
        GTEST_SKIP() << "WebKitGTK is not installed";

    // The missing page is given as a plain path, not a file URL.
    HelpBrowserComponent help(folder.getChildFile("missing.html").getFullPathName());
    juce::DocumentWindow window("Help", juce::Colours::white, 0);
    window.setContentNonOwned(&help, true);
    window.setVisible(true);

    ASSERT_TRUE(runUntil([&] { return help.getLastFinishedPage().startsWith("data:"); }))
        << help.getLastFinishedPage() << " / " << help.getLastLoadError();
    EXPECT_TRUE(help.getLastLoadError().isNotEmpty());
}

} // namespace
} // namespace korvana
