/*
 * Turns the SVG text built into the program into the icon. The text is parsed as XML into a
 * drawable, which draw scales into an area and render paints into a new square image. Each call
 * parses the text again, and a failed parse draws nothing.
 */
#include "editors/KorvanaIcon.h"

#include "KorvanaIconSvg.h"

namespace korvana
{

juce::String KorvanaIcon::getSvgText()
{
    return juce::String::fromUTF8(generated::korvanaIconSvg);
}

std::unique_ptr<juce::Drawable> KorvanaIcon::createDrawable()
{
    if (const auto svg = juce::XmlDocument::parse(getSvgText()))
        return juce::Drawable::createFromSVG(*svg);
    return {};
}

void KorvanaIcon::draw(juce::Graphics& g, juce::Rectangle<float> area)
{
    if (const auto drawable = createDrawable())
        drawable->drawWithin(g, area, juce::RectanglePlacement::centred, 1.0f);
}

juce::Image KorvanaIcon::render(int size)
{
    // A size of zero or less gives a null image, with nothing drawn.
    if (size <= 0)
        return {};

    juce::Image image(juce::Image::ARGB, size, size, true);
    juce::Graphics g(image);
    draw(g, image.getBounds().toFloat());
    return image;
}

} // namespace korvana
