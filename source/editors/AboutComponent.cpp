/*
 * Builds the about box's content: a banner image, a version label, two painted lines of text, a
 * link and an OK button. renderBanner draws the banner once, and JUCE's image cache keeps it under
 * a fixed hash, so each component only fetches it. paint scales the banner into a small box, and
 * resized places the children on a layout sized for the 296 by 260 that the constructor sets. The
 * link hands its address to the caller's opener, and OK asks the enclosing DocumentWindow to
 * close.
 */
#include "editors/AboutComponent.h"

#include "editors/KorvanaIcon.h"

namespace korvana
{

/** A hyperlink that opens its address through the given opener. */
class AboutComponent::Link : public juce::HyperlinkButton
{
public:
    Link(const juce::String& linkText, const juce::URL& linkUrl, LinkOpener openerToUse)
        : juce::HyperlinkButton(linkText, linkUrl)
        , opener(std::move(openerToUse))
    {
    }

    // Both overloads, so that neither JUCE's launcher nor a hidden overload remains.
    void clicked() override
    {
        // With an empty opener a click does nothing; HyperlinkButton's own handler is never
        // called.
        if (opener)
            opener(getURL());
    }

    void clicked(const juce::ModifierKeys&) override { clicked(); }

private:
    LinkOpener opener;
};

AboutComponent::AboutComponent(const juce::String& linkText, const juce::URL& linkUrl,
                               LinkOpener opener)
    : link(std::make_unique<Link>(linkText, linkUrl, std::move(opener)))
{
    setName("About");

    // toString(false) shows the address without its query parameters.
    link->setTooltip(linkUrl.toString(false));
    // A link looks like one: light blue and underlined.
    link->setColour(juce::HyperlinkButton::textColourId, juce::Colour(0xff8ab4f8));
    // The false keeps this font size instead of resizing the text to the button's height.
    link->setFont(juce::Font(15.0f, juce::Font::underlined), false);
    addAndMakeVisible(*link);

    versionLabel.setText(JUCE_APPLICATION_VERSION_STRING, juce::dontSendNotification);
    versionLabel.setFont(juce::Font(15.0f, juce::Font::plain));
    versionLabel.setJustificationType(juce::Justification::centred);
    versionLabel.setEditable(false, false, false);
    versionLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible(versionLabel);

    okButton.setButtonText(juce::translate("OK"));
    okButton.addListener(this);
    addAndMakeVisible(okButton);

    // Fetched once here, so paint does not look the banner up on each repaint.
    banner = getBanner();
    setSize(296, 260);
}

AboutComponent::~AboutComponent()
{
    okButton.removeListener(this);
}

juce::String AboutComponent::getCopyrightNotice()
{
    return juce::String(juce::CharPointer_UTF8("\xc2\xa9 2026 ")) +
           juce::translate("The Korvana developers");
}

juce::String AboutComponent::getMakerName()
{
    return juce::translate("The Korvana Project");
}

juce::Image AboutComponent::renderBanner(int width, int height)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);

    const float h = float(height);
    // The word alone: the banner is shown small, where a second line could not be read.
    juce::Font word(juce::Font::getDefaultSansSerifFontName(), h * 0.62f, juce::Font::bold);
    word.setExtraKerningFactor(0.12f);

    // Icon and word together, centred in the banner.
    const float gap = h * 0.28f;
    // For the 927 by 128 banner, h is 128: the icon tile is 112.64 square and the gap is 35.84, so
    // the group is 148.48 plus the word's width.
    const float groupWidth = h * 0.88f + gap + word.getStringWidthFloat("KORVANA");
    // Clamped at 0 so that a word wider than the space starts at the left edge rather than off the
    // image.
    const float left = juce::jmax(0.0f, (float(width) - groupWidth) * 0.5f);
    const juce::Rectangle<float> tile(left, h * 0.06f, h * 0.88f, h * 0.88f);
    KorvanaIcon::draw(g, tile);
    const float textLeft = tile.getRight() + gap;
    g.setColour(juce::Colours::white);
    g.setFont(word);
    g.drawText("KORVANA", juce::Rectangle<float>(textLeft, 0.0f, float(width) - textLeft, h),
               juce::Justification::centredLeft, false);
    return image;
}

juce::Image AboutComponent::getBanner()
{
    constexpr juce::int64 bannerHash = 0x4b76726e42616e72; // "KvrnBanr"
    auto image = juce::ImageCache::getFromHashCode(bannerHash);
    // A miss happens the first time and whenever the cache has let go of the unused image; the
    // banner is then drawn again and stored.
    if (image.isNull())
    {
        image = renderBanner(927, 128);
        juce::ImageCache::addImageToCache(image, bannerHash);
    }
    return image;
}

void AboutComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff000000));

    const int cx = getWidth() / 2;
    // With onlyReduceInSize and the 224 by 52 box, the 927 by 128 banner is scaled by about 0.24,
    // to about 224 by 31, centred vertically in the box.
    g.drawImage(banner, juce::Rectangle<float>(float(cx - 111), 30.0f, 224.0f, 52.0f),
                juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

    g.setColour(juce::Colours::white);
    g.setFont(juce::Font(15.0f, juce::Font::plain));
    g.drawText(getCopyrightNotice(), cx - 100, 122, 200, 30, juce::Justification::centred, true);
    g.drawText(getMakerName(), cx - 148, 148, 296, 30, juce::Justification::centred, true);
}

void AboutComponent::resized()
{
    const int cx = getWidth() / 2;
    versionLabel.setBounds(cx - 148, 88, 296, 30);
    link->setBounds(cx - 148, 176, 296, 18);
    // The fixed x is centred only at the 296 width the constructor sets: 112 + 36 = 148.
    okButton.setBounds(112, 216, 72, 24);
}

void AboutComponent::buttonClicked(juce::Button* button)
{
    if (button != &okButton)
        return;
    // Outside a DocumentWindow the button does nothing.
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->closeButtonPressed();
}

} // namespace korvana
