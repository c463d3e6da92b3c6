/*
 * Maps the Help menu's commands to addresses and opens them. Every address getter goes through
 * pageOrSection, which takes the web constant when it is set and otherwise an anchor on the local
 * help page. open() sends web addresses to the launcher, local files to the viewer (or the
 * launcher without one), and refuses anything else. The cross-promotion items fetch a feed in the
 * background and open either the address it names or the default section.
 */
#include "app/HelpLinks.h"

#include "app/CommandIds.h"

namespace korvana
{

HelpLinks::HelpLinks(juce::URL helpPageToUse, LocalPageViewer viewerToUse, Launcher launcherToUse,
                     CrossPromotionFeed::Limits feedLimits)
    : helpPage(std::move(helpPageToUse))
    , viewer(std::move(viewerToUse))
    , launcher(std::move(launcherToUse))
    , feed(feedLimits)
{
}

HelpLinks::~HelpLinks() = default;

juce::URL HelpLinks::pageOrSection(const char* address, const char* section) const
{
    const juce::String web(address);
    // With configRepositoryAddress empty this gives the help page with anchor "profiles".
    return web.isNotEmpty() ? juce::URL(web) : helpPage.withAnchor(section);
}

juce::URL HelpLinks::getConfigRepositoryUrl() const
{
    return pageOrSection(configRepositoryAddress, configRepositorySection);
}

juce::URL HelpLinks::getTutorialVideosUrl() const
{
    return pageOrSection(tutorialVideosAddress, tutorialVideosSection);
}

juce::URL HelpLinks::getWebsiteUrl() const
{
    return pageOrSection(websiteAddress, websiteSection);
}

juce::URL HelpLinks::getSupportUrl() const
{
    return pageOrSection(supportAddress, supportSection);
}

juce::URL HelpLinks::getDefaultCrossPromotionUrl() const
{
    return helpPage.withAnchor(crossPromotionSection);
}

juce::String HelpLinks::getConfigRepositoryHostName() const
{
    const auto url = getConfigRepositoryUrl();
    // A web address gives its domain, so the menu reads "Online Config Repository (host)"; a local
    // section gives no host.
    return url.isLocalFile() ? juce::String() : url.getDomain();
}

juce::String HelpLinks::getConfigRepositoryMenuName() const
{
    const auto host = getConfigRepositoryHostName();
    auto name = TRANS("Online Config Repository");
    if (host.isNotEmpty())
        name << " (" << host << ")";
    return name;
}

bool HelpLinks::open(const juce::URL& address) const
{
    return open(address.toString(true));
}

bool HelpLinks::open(const juce::String& text) const
{
    // A web address goes to the browser exactly as it is written.
    if (CrossPromotionFeed::isWebAddress(text))
        return launcher.open(text);

    const juce::URL address(text);
    // Text that is neither a web address nor a file: URL is refused and starts nothing.
    if (!address.isLocalFile())
        return false;
    if (viewer != nullptr)
    {
        // The viewer receives the address with its section intact, unlike the launcher path below.
        viewer(address);
        return true;
    }
    // The desktop's opener takes local pages without a section (GIO refuses a
    // file: address with one).
    return launcher.open(address.withAnchor({}).toString(true));
}

bool HelpLinks::openCommand(int commandId, const juce::String& feedAddress)
{
    switch (commandId)
    {
    case CommandIds::configRepository:
        return open(getConfigRepositoryUrl());
    case CommandIds::tutorialVideos:
        return open(getTutorialVideosUrl());
    case CommandIds::website:
        return open(getWebsiteUrl());
    case CommandIds::reportIssue:
        return open(getSupportUrl());
    case CommandIds::upgrade:
    case CommandIds::simplerVersion:
        openCrossPromotion(feedAddress);
        // True at once even though a fetch may still be under way; the page opens when the answer
        // arrives.
        return true;
    default:
        return false;
    }
}

void HelpLinks::openCrossPromotion(const juce::String& feedAddress)
{
    // A click during a fetch is dropped, not queued.
    if (feed.isFetching())
        return;

    const auto fallback = getDefaultCrossPromotionUrl();
    // fetch is called only for a non-blank trimmed address; a blank one, or a fetch that does not
    // start, opens the fallback at once.
    const auto started =
        feedAddress.trim().isNotEmpty() && feed.fetch(feedAddress.trim(),
                                                      [this, fallback](auto promoted)
                                                      {
                                                          // An answer holding an address opens it; an empty
                                                          // one opens the default section.
                                                          if (promoted)
                                                              open(*promoted);
                                                          else
                                                              open(fallback);
                                                      });
    if (!started)
        open(fallback);
}

} // namespace korvana
