#pragma once

#include "actions/platform/Launcher.h"
#include "app/CrossPromotionFeed.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace korvana
{

/** The Help menu's addresses, in one place, and the way they are opened.

    Each web page of the menu is a constant below. While the project has no page of
    its own for one (the constant is empty), the menu opens a section of the local
    help page instead, so no item ever leads to a dead address.

    Web addresses (http:, https:) open in the default web browser through the
    shell-free Launcher (xdg-open with the address as one argument). Local pages
    go to the viewer the application gives (its help window); without one they
    open in the default browser too. Message thread. */
class HelpLinks
{
public:
    /** The web pages; empty until the project has them. */
    static constexpr const char* configRepositoryAddress = "";
    static constexpr const char* tutorialVideosAddress = "";
    static constexpr const char* websiteAddress = "";
    static constexpr const char* supportAddress = "";

    /** The sections of the local help page that stand in for them, and the
        default address of the cross-promotion items. */
    static constexpr const char* configRepositorySection = "profiles";
    static constexpr const char* tutorialVideosSection = "getting-started";
    static constexpr const char* websiteSection = "top";
    static constexpr const char* supportSection = "support";
    static constexpr const char* crossPromotionSection = "top";

    /** Shows a local page (a section of the help) in the application's help
        window. */
    using LocalPageViewer = std::function<void(const juce::URL& page)>;

    /** helpPage: the local help index page of the interface language. */
    explicit HelpLinks(juce::URL helpPage, LocalPageViewer viewer = {},
                       Launcher launcher = Launcher(),
                       CrossPromotionFeed::Limits feedLimits = CrossPromotionFeed::Limits());
    ~HelpLinks();

    juce::URL getConfigRepositoryUrl() const;
    juce::URL getTutorialVideosUrl() const;
    juce::URL getWebsiteUrl() const;
    juce::URL getSupportUrl() const;

    /** The configuration repository's host name, for the menu item's text; empty
        while the repository is a section of the local help. */
    juce::String getConfigRepositoryHostName() const;

    /** "Online Config Repository" (translated), followed by the host name in
        parentheses when there is one. */
    juce::String getConfigRepositoryMenuName() const;

    /** Where the cross-promotion items lead when the feed names nothing. */
    juce::URL getDefaultCrossPromotionUrl() const;

    /** Opens an address: web addresses in the default browser, local pages in the
        viewer. Anything else is refused. Returns whether something was started. */
    bool open(const juce::URL& address) const;
    bool open(const juce::String& address) const;

    /** The cross-promotion items' command. With an empty feed address (the
        preference "crossPromotionFeedUrl" unset) the default address opens at once;
        otherwise the feed is fetched in the background and the address it promotes
        opens when the answer arrives (the default address when it names none, the
        fetch fails or times out). Returns at once; a click while a fetch is under
        way adds nothing. */
    void openCrossPromotion(const juce::String& feedAddress);

    /** The Help menu's command with that id (one of the online pages or the
        cross-promotion items): opens its page, or the section of the local help
        that stands in for it. feedAddress: the cross-promotion feed preference.
        False for any other command. */
    bool openCommand(int commandId, const juce::String& feedAddress);

    /** Whether a cross-promotion fetch is under way. */
    bool isFetchingCrossPromotion() const { return feed.isFetching(); }

    /** The preference that holds the feed's address. */
    static constexpr const char* crossPromotionFeedUrlKey = "crossPromotionFeedUrl";

private:
    juce::URL pageOrSection(const char* address, const char* section) const;

    juce::URL helpPage;
    LocalPageViewer viewer;
    Launcher launcher;
    CrossPromotionFeed feed;
};

} // namespace korvana
