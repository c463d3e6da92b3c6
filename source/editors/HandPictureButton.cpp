/*
 * Shows a hand picture as a passive image button: the picture is fitted into the button with its
 * proportions kept, and a reduced copy, cached at device-pixel size, is what gets painted.
 */
#include "editors/HandPictureButton.h"

#include "editors/EditorArtwork.h"

namespace korvana
{

HandPictureButton::HandPictureButton(const juce::Image& picture)
{
    setImages(false, true, true, picture, 1.0f, juce::Colours::transparentBlack, {}, 1.0f,
              juce::Colours::transparentBlack, {}, 1.0f, juce::Colours::transparentBlack);
    // A picture, not a control: clicks go through and it never takes the focus.
    setInterceptsMouseClicks(false, false);
    setWantsKeyboardFocus(false);
}

juce::Rectangle<float> HandPictureButton::getPictureArea() const
{
    const auto picture = getNormalImage();
    if (!picture.isValid())
        return {};
    // Centred placement scales the picture down or up to fit while keeping its ratio: a 400 x 300
    // picture in a 56 x 56 button becomes 56 x 42 at y 7.
    return juce::RectanglePlacement(juce::RectanglePlacement::centred)
        .appliedTo(picture.getBounds().toFloat(), getLocalBounds().toFloat());
}

void HandPictureButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto picture = getNormalImage();
    const auto area = getPictureArea();
    if (!picture.isValid() || area.isEmpty())
        return;

    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int width = juce::jmax(1, juce::roundToInt(area.getWidth() * scale));
    const int height = juce::jmax(1, juce::roundToInt(area.getHeight() * scale));
    // The copy is remade only when the device-pixel size changes, so repaints at the same size and
    // scale reuse it; at scale 2, a 56 x 42 area needs a 112 x 84 copy.
    if (reduced.getWidth() != width || reduced.getHeight() != height)
        reduced = EditorArtwork::reduce(picture, width, height);

    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImage(reduced, area);
}

} // namespace korvana
