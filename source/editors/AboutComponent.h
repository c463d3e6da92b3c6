#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvana
{

/** The content of the about box: the product banner, the version, the copyright
    notice, the maker's name, a link and an "ok" button that hides the box. */
class AboutComponent : public juce::Component, private juce::Button::Listener
{
public:
    /** Opens a web address (the link is never handed to a shell). */
    using LinkOpener = std::function<void(const juce::URL&)>;

    AboutComponent(const juce::String& linkText, const juce::URL& linkUrl, LinkOpener opener);
    ~AboutComponent() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    /** The product banner, 927 x 128 with alpha, drawn once and kept in the image cache. */
    static juce::Image getBanner();
    /** The program's icon and the word "Korvana" on a transparent background. */
    static juce::Image renderBanner(int width, int height);

    static juce::String getCopyrightNotice();
    static juce::String getMakerName();

private:
    class Link;

    void buttonClicked(juce::Button*) override;

    std::unique_ptr<Link> link;
    juce::Label versionLabel;
    juce::TextButton okButton;
    juce::Image banner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AboutComponent)
};

} // namespace korvana
