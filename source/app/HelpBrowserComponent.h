#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <memory>

namespace korvana
{

class WebViewHost;

/** Shows a help page (local HTML installed with the program) in an embedded web
    view: WebKitGTK in a process of its own (WebViewHost).

    The component holds a web view only while it is showing and loads the current
    location each time it appears; hidden, its view's process ends. A page that
    cannot be loaded (a missing file, for one) shows an error page that names it.
    Without WebKitGTK on the system the component says so and offers to open the
    page in the default web browser instead.

    Component named "Help Browser", 960 x 720 pixels at first. Message thread. */
class HelpBrowserComponent : public juce::Component
{
public:
    /** Shows location: any address the browser loads (file:, http:, https:). */
    explicit HelpBrowserComponent(const juce::URL& location);

    /** Shows location: an address, or an absolute file path (which is turned into a
        proper file: URL). */
    explicit HelpBrowserComponent(const juce::String& location);

    ~HelpBrowserComponent() override;

    /** Goes to another address (another page, or a section of one). */
    void goToURL(const juce::URL& newLocation);

    /** The address shown (or to be shown when the component next appears). */
    const juce::URL& getLocation() const { return location; }

    /** Whether WebKitGTK can be loaded on this system. */
    static bool isWebKitAvailable();

    /** Whether the component holds a browser now. */
    bool hasBrowser() const { return browser != nullptr; }

    /** Whether it shows, instead of a page, why it cannot and a button that opens
        the page in the default web browser. */
    bool showsFallback() const { return openExternally.isVisible(); }

    /** The browser's message for the last page that failed to load, or empty. */
    const juce::String& getLastLoadError() const { return lastLoadError; }

    /** The last address the browser finished loading (an error page is a data:
        address). */
    const juce::String& getLastFinishedPage() const { return lastFinishedPage; }

    /** Called on the message thread whenever a page finished loading (tests,
        diagnostics). */
    std::function<void(const juce::String& address)> onPageFinished;

    /** The error page shown for a page that failed to load, as HTML. */
    static juce::String createErrorPage(const juce::String& address, const juce::String& error);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    class ShowingWatcher;

    void updateBrowser();
    void showFallback(const juce::String& why);
    void loadLocation();
    void showErrorPage(const juce::String& error);
    void pageFinished(const juce::String& address);

    juce::URL location;
    std::unique_ptr<WebViewHost> browser;
    bool browserReady = false; // its first page finished loading
    juce::String lastLoadError;
    juce::String lastFinishedPage;
    juce::Label unavailableMessage;
    juce::TextButton openExternally;
    std::unique_ptr<ShowingWatcher> showingWatcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HelpBrowserComponent)
};

} // namespace korvana
