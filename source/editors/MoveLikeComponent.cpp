/*
 * Draws one easter-egg picture, rotated about its centre and faded, from a single random number
 * drawn at construction. Passing the same nonzero seed gives the same angle and opacity again.
 */
#include "editors/MoveLikeComponent.h"

#include "editors/EditorArtwork.h"

namespace korvana
{

MoveLikeComponent::MoveLikeComponent(int picture_, juce::int64 seed)
    : picture(picture_ == 2 ? 2 : 1)
    , random(seed != 0 ? seed : juce::Random::getSystemRandom().nextInt64())
    , r(random.nextFloat())
    , image(EditorArtwork::getMoveLikePicture(picture))
{
    setSize(size, size);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    setInterceptsMouseClicks(false, false);
    setOpaque(false);
}

float MoveLikeComponent::getAngle() const noexcept
{
    // r in [0, 1) maps to an angle in [-π/2, π/2). For example, r = 0.25 turns the picture by
    // -π/4.
    return r * juce::MathConstants<float>::pi - juce::MathConstants<float>::halfPi;
}

float MoveLikeComponent::getOpacity() const noexcept
{
    // The opacity runs from 0.5 up to just under 1.
    return 0.5f + 0.5f * r;
}

void MoveLikeComponent::paint(juce::Graphics& g)
{
    const auto centre = getLocalBounds().toFloat().getCentre();
    g.addTransform(juce::AffineTransform::rotation(getAngle(), centre.x, centre.y));
    g.setOpacity(getOpacity());
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImageWithin(image, 50, 50, getWidth() - 100, getHeight() - 100,
                      juce::RectanglePlacement::centred |
                          juce::RectanglePlacement::onlyReduceInSize);
}

} // namespace korvana
