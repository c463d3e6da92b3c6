#include "app/HelpBrowserComponent.h"

#include "actions/platform/Launcher.h"
#include "app/ResourceLocations.h"
#include "app/WebViewHost.h"

namespace korvana
{
namespace
{
juce::URL toLocation(const juce::String& text)
{
    if (juce::File::isAbsolutePath(text) && !text.containsChar(':'))
        return ResourceLocations::toFileUrl(juce::File(text));
    return juce::URL(text);
}

/** What the help pages ask to load when Escape is pressed in them (help.js). */
constexpr const char* closeAddress = "korvana:close";

juce::String escapeHtml(const juce::String& text)
{
    return text.replace("&", "&amp;")
        .replace("<", "&lt;")
        .replace(">", "&gt;")
        .replace("\"", "&quot;");
}

/** The location as a person reads it: the path of a local file, the address
    otherwise. */
juce::String describe(const juce::String& address)
{
    const juce::URL url(address);
    return url.isLocalFile() ? url.getLocalFile().getFullPathName() : address;
}
} // namespace

/** Follows whether the component is showing: its own visibility, its parents'
    and its window's. */
class HelpBrowserComponent::ShowingWatcher final : public juce::ComponentMovementWatcher
{
public:
    explicit ShowingWatcher(HelpBrowserComponent& ownerToUse)
        : juce::ComponentMovementWatcher(&ownerToUse)
        , owner(ownerToUse)
    {
    }

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    void componentMovedOrResized(bool, bool) override {}
    void componentPeerChanged() override { owner.updateBrowser(); }
    void componentVisibilityChanged() override { owner.updateBrowser(); }

private:
    HelpBrowserComponent& owner;
};

HelpBrowserComponent::HelpBrowserComponent(const juce::URL& locationToShow)
    : location(locationToShow)
{
    setName("Help Browser");
    setOpaque(true);

    unavailableMessage.setJustificationType(juce::Justification::centred);
    unavailableMessage.setColour(juce::Label::textColourId, juce::Colours::black);
    addChildComponent(unavailableMessage);

    openExternally.setButtonText(TRANS("Open in Web Browser"));
    openExternally.onClick = [this] { Launcher().open(location.toString(true)); };
    addChildComponent(openExternally);

    setSize(960, 720);
    showingWatcher = std::make_unique<ShowingWatcher>(*this);
}

HelpBrowserComponent::HelpBrowserComponent(const juce::String& locationToShow)
    : HelpBrowserComponent(toLocation(locationToShow))
{
}

HelpBrowserComponent::~HelpBrowserComponent()
{
    showingWatcher.reset();
}

bool HelpBrowserComponent::isWebKitAvailable()
{
    // The libraries JUCE loads for its browser, by the names it uses.
    static const bool available = []
    {
        juce::DynamicLibrary webkit, gtk;
        return webkit.open("libwebkit2gtk-4.0.so") && gtk.open("libgtk-3.so");
    }();
    return available;
}

void HelpBrowserComponent::goToURL(const juce::URL& newLocation)
{
    location = newLocation;
    loadLocation();
}

void HelpBrowserComponent::loadLocation()
{
    lastLoadError.clear();
    if (browser == nullptr)
        return;

    // A missing local page is known before WebKit tries it; its own handling of the
    // failure races with any page loaded in its place.
    if (location.isLocalFile() && !location.getLocalFile().existsAsFile())
        showErrorPage(TRANS("The file does not exist."));
    else
        browser->goToURL(location.toString(true));
}

void HelpBrowserComponent::updateBrowser()
{
    const bool wanted = isShowing() && isWebKitAvailable();
    if (isShowing() && !isWebKitAvailable())
        showFallback(
            TRANS("Help pages are shown with WebKitGTK, which is not installed on this system."));
    else if (!isShowing())
        showFallback({});

    if (wanted && browser == nullptr)
    {
        browser = std::make_unique<WebViewHost>();
        browser->onPageAboutToLoad = [this](const juce::String& address)
        {
            // The pages ask for this address when Escape is pressed in them.
            if (address != closeAddress)
                return true;
            juce::Component::SafePointer<HelpBrowserComponent> component(this);
            juce::MessageManager::callAsync(
                [component]
                {
                    if (component != nullptr)
                        if (auto* window =
                                component->findParentComponentOfClass<juce::DocumentWindow>())
                            window->closeButtonPressed();
                });
            return false;
        };
        browser->onPageFinished = [this](const juce::String& address) { pageFinished(address); };
        browser->onLoadError = [this](const juce::String& error)
        {
            // A page reached through a link: the error is shown in its place.
            lastLoadError = error;
            return true;
        };
        browser->onProcessEnded = [this]
        {
            browser->setVisible(false);
            showFallback(TRANS("The help's web view has ended. Close this window and open "
                               "it again, or read the page in your web browser."));
        };
        browserReady = false;
        addAndMakeVisible(*browser);
        resized();
        loadLocation();
    }
    else if (!wanted && browser != nullptr)
    {
        // Hidden: the web view's process ends, with its memory; the next showing
        // starts another.
        browser.reset();
    }
}

void HelpBrowserComponent::showFallback(const juce::String& why)
{
    unavailableMessage.setText(why, juce::dontSendNotification);
    unavailableMessage.setVisible(why.isNotEmpty());
    openExternally.setVisible(why.isNotEmpty());
    repaint();
}

void HelpBrowserComponent::showErrorPage(const juce::String& error)
{
    lastLoadError = error;
    if (browser != nullptr)
    {
        const auto page = createErrorPage(location.toString(true), error);
        browser->goToURL("data:text/html;charset=utf-8," + juce::URL::addEscapeChars(page, false));
    }
}

void HelpBrowserComponent::pageFinished(const juce::String& address)
{
    lastFinishedPage = address;
    if (!browserReady)
    {
        browserReady = true;
        resized();
        repaint();
    }
    if (onPageFinished != nullptr)
        onPageFinished(address);
}

juce::String HelpBrowserComponent::createErrorPage(const juce::String& address,
                                                   const juce::String& error)
{
    juce::String html;
    html << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>"
         << escapeHtml(TRANS("Page not found")) << "</title>"
         << "<style>body{font-family:sans-serif;margin:48px;color:#222;line-height:1.5}"
            "h1{font-size:22px;color:#27367f}code{background:#f1f3f7;padding:2px 6px;"
            "border-radius:4px;word-break:break-all}p.detail{color:#666}</style></head><body>"
         << "<h1>" << escapeHtml(TRANS("This page could not be opened.")) << "</h1>"
         << "<p><code>" << escapeHtml(describe(address)) << "</code></p>"
         << "<p class=\"detail\">" << escapeHtml(error) << "</p>"
         << "<p>"
         << escapeHtml(TRANS("Reinstalling {product} restores its help pages.")
                           .replace("{product}", "Korvana"))
         << "</p></body></html>";
    return html;
}

void HelpBrowserComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
    // Seen until the browser's first page is ready (its process takes a moment to
    // start), so the window is never blank.
    if (browser != nullptr && !browserReady && !showsFallback())
    {
        g.setColour(juce::Colour(0xff5b6372));
        g.setFont(18.0f);
        g.drawText(TRANS("Loading the page..."), getLocalBounds(), juce::Justification::centred);
    }
}

void HelpBrowserComponent::resized()
{
    // The browser stays a speck in the corner until its first page is ready.
    if (browser != nullptr)
        browser->setBounds(browserReady ? getLocalBounds() : juce::Rectangle<int>(0, 0, 1, 1));

    auto area = getLocalBounds().withSizeKeepingCentre(juce::jmin(getWidth() - 40, 600), 120);
    unavailableMessage.setBounds(area.removeFromTop(60));
    openExternally.setBounds(area.removeFromTop(32).withSizeKeepingCentre(200, 32));
}

} // namespace korvana
