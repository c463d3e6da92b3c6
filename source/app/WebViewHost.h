#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <memory>
#include <sys/types.h>

namespace korvana
{

/** A WebKitGTK web view running in a process of its own and embedded in this
    component.

    The process is the framework's web view child (this executable started with
    "--juce-gtkwebkitfork-child"; a fork of a program that is no application of its
    own, such as a test program). It is spoken to over two pipes in its format: the
    view's window id first, then messages of a native-size length followed by a JSON
    object with "cmd" and "params".

    The framework's own browser component reads that pipe on a thread that polls
    without waiting, so a core stays busy for as long as a page is shown, and for good
    once the view's process has gone. Here the message thread reads the pipe when it
    has something to read, and nothing runs while the page sits still.

    The view's process starts with the host and is ended (and reaped) with it; a
    process that ends by itself leaves the host empty and white. Message thread. */
class WebViewHost : public juce::Component
{
public:
    WebViewHost();
    ~WebViewHost() override;

    /** Loads an address (file:, http:, https:, data:, about:). */
    void goToURL(const juce::String& address);

    /** Asked before the view leaves for an address; false keeps the page. */
    std::function<bool(const juce::String& address)> onPageAboutToLoad;
    /** A page finished loading. */
    std::function<void(const juce::String& address)> onPageFinished;
    /** A page could not be loaded; true shows the error as the page. */
    std::function<bool(const juce::String& error)> onLoadError;
    /** The view's process ended by itself (it crashed, or could not start its view). */
    std::function<void()> onProcessEnded;

    /** The view's process while it runs, else 0. */
    pid_t getProcessId() const { return child; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void launch();
    void end();
    void readFromView();
    void handleMessage(const juce::String& command, const juce::var& parameters);
    void send(const juce::String& command, const juce::var& parameters);

    pid_t child = 0;
    int toView = -1;
    int fromView = -1;
    juce::MemoryBlock received; // read from the view, not yet a whole message
    bool haveWindow = false;
    std::unique_ptr<juce::XEmbedComponent> embedded;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WebViewHost)
};

} // namespace korvana
