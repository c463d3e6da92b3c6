/*
 * Checks how HelpLinks routes addresses. Pages of the local help go to the viewer callback, which
 * records them in viewed. Web addresses go to the launcher, here a shell script that appends its
 * argument count and first argument to a file that the test polls. Cross-promotion addresses are
 * fetched from a loopback HTTP server whose answers are set per path, and every answer that is not
 * accepted falls back to the help page's #top section. CrossPromotionFeed::isWebAddress is tested
 * on its own at the end.
 */
#include "app/HelpLinks.h"
#include "app/CommandIds.h"
#include "app/CrossPromotionFeed.h"
#include "app/ResourceLocations.h"

#include "GuiTestHelpers.h"
#include "LoopbackHttpServer.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{

// Pumps the message loop until done holds, so asynchronous results (the launcher's process, a
// finished fetch) can arrive; gives up after timeoutMs and returns false.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    return test::pumpUntil(done, timeoutMs);
}

/** Help links with a fake opener that appends each address it gets, one a line, to
    a file. */
class HelpLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile("korvana-links");
        ASSERT_TRUE(folder.createDirectory());
        opener = folder.getChildFile("fake-open");
        // The script writes "$#|$1" and a newline into a file named opened, next to itself. An
        // address split into several arguments would show a count above 1.
        ASSERT_TRUE(opener.replaceWithText("#!/bin/sh\n"
                                           "printf '%s|%s\\n' \"$#\" \"$1\" >> \"$(dirname "
                                           "\"$0\")/opened\"\n",
                                           false, false, "\n"));
        ASSERT_TRUE(opener.setExecutePermission(true));
        // The file is never written, so helpPage is only an address that the tests compare
        // against.
        helpPage = ResourceLocations::toFileUrl(folder.getChildFile("help/index.html"));
    }

    void TearDown() override
    {
        // The HelpLinks, with any fetch it is running, is destroyed before the folder holding its
        // opener script is deleted.
        links.reset();
        folder.deleteRecursively();
    }

    // Each call replaces the previous HelpLinks. The timeout bounds how long a cross-promotion
    // fetch may take before the default page opens.
    HelpLinks& makeLinks(int timeoutMs = 600)
    {
        CrossPromotionFeed::Limits limits;
        limits.timeoutMs = timeoutMs;
        links = std::make_unique<HelpLinks>(
            helpPage, [this](const juce::URL& page) { viewed.add(page.toString(true)); },
            Launcher(opener.getFullPathName()), limits);
        return *links;
    }

    /** The addresses the opener got, each as "argument count|address". */
    juce::StringArray opened() const
    {
        juce::StringArray lines;
        // A missing file leaves lines empty, which tests rely on after deleting it. Dropping empty
        // strings discards the blank that the final newline can leave.
        folder.getChildFile("opened").readLines(lines);
        lines.removeEmptyStrings();
        return lines;
    }

    bool waitForOpened(int count) const
    {
        // The opener runs as a separate process, so its line appears some time after open() has
        // returned.
        return runUntil([&] { return opened().size() >= count; });
    }

    juce::File folder, opener;
    juce::URL helpPage;
    juce::StringArray viewed;
    std::unique_ptr<HelpLinks> links;
};

TEST_F(HelpLinksTest, MenuAddressesAreSectionsOfTheLocalHelpUntilThereArePages)
{
    auto& help = makeLinks();
    const auto page = helpPage.toString(true);
    EXPECT_EQ(help.getConfigRepositoryUrl().toString(true), page + "#profiles");
    EXPECT_EQ(help.getTutorialVideosUrl().toString(true), page + "#getting-started");
    EXPECT_EQ(help.getWebsiteUrl().toString(true), page + "#top");
    EXPECT_EQ(help.getSupportUrl().toString(true), page + "#support");
    EXPECT_EQ(help.getDefaultCrossPromotionUrl().toString(true), page + "#top");
    // With no configured pages the repository has no host name, and its menu entry falls back to a
    // fixed label.
    EXPECT_EQ(help.getConfigRepositoryHostName(), "");
    EXPECT_EQ(help.getConfigRepositoryMenuName(), "Online Config Repository");

    // Local pages go to the application's help window.
    ASSERT_TRUE(help.open(help.getSupportUrl()));
    // A file address goes to the help window only; the empty opened() shows that the launcher
    // never ran.
    EXPECT_EQ(viewed, juce::StringArray(page + "#support"));
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(HelpLinksTest, EveryHelpMenuCommandOpensAPage)
{
    auto& help = makeLinks();
    const auto page = helpPage.toString(true);
    const std::pair<int, const char*> cases[] = {
        {CommandIds::configRepository, "#profiles"},
        {CommandIds::tutorialVideos, "#getting-started"},
        {CommandIds::website, "#top"},
        {CommandIds::reportIssue, "#support"},
        {CommandIds::upgrade, "#top"},
        {CommandIds::simplerVersion, "#top"},
    };
    for (const auto& [command, section] : cases)
    {
        viewed.clear();
        EXPECT_TRUE(help.openCommand(command, {})) << command;
        EXPECT_EQ(viewed, juce::StringArray(page + section)) << command;
    }
    viewed.clear();
    // Commands with no page, including the help command itself and 0, return false and open
    // nothing.
    EXPECT_FALSE(help.openCommand(CommandIds::help, {}));
    EXPECT_FALSE(help.openCommand(0, {}));
    EXPECT_TRUE(viewed.isEmpty());
}

TEST_F(HelpLinksTest, OnlyWebAddressesGoToTheBrowserEachAsOneArgument)
{
    auto& help = makeLinks();
    // The raw space and unescaped shell text make the address invalid. The percent-encoded form on
    // the next line is accepted and reaches the opener intact as a single argument, which the "1|"
    // prefix confirms.
    ASSERT_TRUE(help.open(juce::String("https://korvana.test/a b?x=1&y=$(id)")) == false);
    ASSERT_TRUE(help.open(juce::String("https://korvana.test/a?x=1&y=%24(id);z")));
    ASSERT_TRUE(waitForOpened(1));
    EXPECT_EQ(opened()[0], "1|https://korvana.test/a?x=1&y=%24(id);z");

    for (const char* refused : {"javascript:alert(1)", "ftp://korvana.test/x", "--help", "https://",
                                "data:text/html,<b>x</b>", "smb://host/share"})
        EXPECT_FALSE(help.open(juce::String(refused))) << refused;
    // Refused addresses return false without falling back to the help window.
    EXPECT_TRUE(viewed.isEmpty());
}

TEST_F(HelpLinksTest, WithoutAFeedTheDefaultAddressOpensAtOnce)
{
    auto& help = makeLinks();
    // An empty feed address starts no fetch, so the default section opens synchronously.
    help.openCrossPromotion({});
    EXPECT_FALSE(help.isFetchingCrossPromotion());
    EXPECT_EQ(viewed, juce::StringArray(helpPage.toString(true) + "#top"));

    // A non-web feed address is treated like an empty one: the default opens again, making two
    // views.
    help.openCrossPromotion("file:///etc/passwd"); // not a web address: not fetched
    EXPECT_EQ(viewed.size(), 2);
}

TEST_F(HelpLinksTest, TheFeedDecidesWhatOpensWithoutHoldingUpTheMessageThread)
{
    test::LoopbackHttpServer server;
    const auto promotion = [](const char* active, const char* address)
    {
        return std::string("{\"cross_promotion\": {\"active\": ") + active +
               ", \"cta_url\": " + address + "}}";
    };
    // Each answer gives a status, a body, extra header lines and whether the server holds the
    // answer back.
    server.setAnswer("/valid",
                     {200, promotion("true", "\"https://korvana.test/promo?a=1\""), "", false});
    server.setAnswer("/inactive",
                     {200, promotion("false", "\"https://korvana.test/promo\""), "", false});
    server.setAnswer("/malformed", {200, "{\"cross_promotion\": {\"active\": tr", "", false});
    server.setAnswer("/error", {500, promotion("true", "\"https://korvana.test/x\""), "", false});
    server.setAnswer("/file", {200, promotion("true", "\"file:///etc/passwd\""), "", false});
    server.setAnswer("/script", {200, promotion("true", "\"javascript:alert(1)\""), "", false});
    server.setAnswer("/option", {200, promotion("true", "\"--new-window\""), "", false});
    server.setAnswer("/spaces",
                     {200, promotion("true", "\"https://korvana.test/a b\""), "", false});
    server.setAnswer("/number", {200, promotion("true", "42"), "", false});
    server.setAnswer("/active-text",
                     {200, promotion("\"yes\"", "\"https://korvana.test/p\""), "", false});
    // A redirect whose target is a file address must not be followed to an opened page.
    server.setAnswer("/redirect", {302, "", "Location: file:///etc/passwd\r\n", false});
    // 200 KiB of spaces come before otherwise valid JSON; this case also expects the fallback.
    server.setAnswer(
        "/huge",
        {200, std::string(200 * 1024, ' ') + promotion("true", "\"https://korvana.test/h\""), "",
         false});

    auto& help = makeLinks();
    const auto fallback = helpPage.toString(true) + "#top";
    const std::pair<const char*, const char*> cases[] = {
        {"/valid", "https://korvana.test/promo?a=1"},
        {"/inactive", nullptr},
        {"/malformed", nullptr},
        {"/error", nullptr},
        {"/missing", nullptr},
        {"/file", nullptr},
        {"/script", nullptr},
        {"/option", nullptr},
        {"/spaces", nullptr},
        {"/number", nullptr},
        {"/active-text", nullptr},
        {"/redirect", nullptr},
        {"/huge", nullptr},
    };

    for (const auto& [path, expected] : cases)
    {
        viewed.clear();
        // Clearing both records makes each case start empty, so a result cannot leak into the next
        // path.
        folder.getChildFile("opened").deleteFile();

        help.openCrossPromotion(juce::String(server.url(path)));
        // The fetch is still pending right after the call, which shows that openCrossPromotion
        // returns without waiting for the server.
        EXPECT_TRUE(help.isFetchingCrossPromotion()) << path;

        ASSERT_TRUE(runUntil([&] { return !help.isFetchingCrossPromotion(); })) << path;
        // Only /valid yields a browser launch. Every other case, including the unanswered
        // /missing, falls back to the help page's #top once the fetch ends.
        if (expected != nullptr)
        {
            ASSERT_TRUE(waitForOpened(1)) << path;
            EXPECT_EQ(opened(), juce::StringArray(juce::String("1|") + expected)) << path;
            EXPECT_TRUE(viewed.isEmpty()) << path;
        }
        else
        {
            EXPECT_EQ(viewed, juce::StringArray(fallback)) << path;
            EXPECT_TRUE(opened().isEmpty()) << path;
        }
    }
}

TEST_F(HelpLinksTest, ASlowFeedTimesOutToTheDefaultAndASecondClickAddsNothing)
{
    test::LoopbackHttpServer server;
    // The server holds this answer, so the fetch can only end through the 400 ms timeout.
    server.setAnswer("/slow", {200, "{}", "", true}); // held until the server ends

    auto& help = makeLinks(400);
    // Both calls return while the server still holds its answer.
    help.openCrossPromotion(juce::String(server.url("/slow")));
    // The second call while a fetch is pending starts no new request, as the single request at the
    // end confirms.
    help.openCrossPromotion(juce::String(server.url("/slow")));
    EXPECT_TRUE(help.isFetchingCrossPromotion());
    EXPECT_TRUE(viewed.isEmpty()) << "nothing opens while the answer is awaited";

    ASSERT_TRUE(runUntil([&] { return !viewed.isEmpty(); }));
    EXPECT_EQ(viewed, juce::StringArray(helpPage.toString(true) + "#top"));
    EXPECT_EQ(server.getRequests().size(), 1u);
}

TEST_F(HelpLinksTest, QuittingDuringAFetchOpensNothingAndDoesNotWait)
{
    test::LoopbackHttpServer server;
    server.setAnswer("/slow", {200, "{}", "", true});

    auto& help = makeLinks(60000);
    help.openCrossPromotion(juce::String(server.url("/slow")));
    // Waiting for the request to reach the server makes sure the fetch is actually in flight
    // before links is destroyed.
    ASSERT_TRUE(runUntil([&] { return server.getRequests().size() == 1; }));

    const auto started = juce::Time::getMillisecondCounter();
    links.reset();
    // With a 60 s fetch timeout, destruction must cut the fetch short rather than wait for it.
    EXPECT_LT(juce::Time::getMillisecondCounter() - started, 5000u) << "the fetch is cut short";
    server.release();
    // Releasing the answer and pumping briefly gives a late callback the chance to run; nothing
    // may be viewed or opened.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    EXPECT_TRUE(viewed.isEmpty());
    EXPECT_TRUE(opened().isEmpty());
}

TEST(CrossPromotionFeedTest, WebAddressesAreHttpOrHttpsWithAHost)
{
    // Accepted forms include an upper-case scheme, a port, user info, an IPv6 host and
    // percent-encoded bytes.
    for (const char* good :
         {"https://korvana.test", "http://korvana.test/a/b?c=d#e", "HTTPS://Korvana.TEST:8443/x",
          "https://user@korvana.test/", "https://[::1]:8080/p", "https://korvana.test/%E2%9C%93"})
        EXPECT_TRUE(CrossPromotionFeed::isWebAddress(good)) << good;

    // Rejected forms include an empty host, schemes other than http(s), and raw spaces, quotes,
    // newlines, non-ASCII bytes or angle brackets in the path.
    for (const char* bad :
         {"", "korvana.test", "https://", "http:///path", "https://:80/", "https://user@/",
          "ftp://korvana.test", "file:///etc/passwd", "javascript:alert(1)",
          "https://korvana.test/a b", "https://korvana.test/\"quoted\"", "https://korvana.test/\n",
          "https://korvana.test/\xc3\xa4", "https://korvana.test/<script>"})
        EXPECT_FALSE(CrossPromotionFeed::isWebAddress(juce::String::fromUTF8(bad))) << bad;
}

} // namespace
} // namespace korvana
