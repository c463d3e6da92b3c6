/*
 * Builds and paints the content of one notification window. The constructor fixes the style and
 * background opacity, sets the size, then calls setCode, which picks the picture and, for
 * non-compact windows, lays out the display name once into a glyph arrangement. paint draws the
 * translucent rounded frame, reuses that stored layout for the name and its shadow, and asks the
 * shared icon cache for an image sized in physical pixels, drawn back into the area getIconBounds
 * gives. Because the layout reads the window size, the size must be set before the first setCode.
 */
#include "feedback/NotificationComponent.h"

#include <cmath>

namespace korvana
{

namespace
{
constexpr float frameAlpha = 0.84f;
constexpr float cornerSize = 10.0f;
constexpr float borderThickness = 2.7f;
constexpr float fontHeight = 16.0f;
constexpr float shadowAlpha = 0.7f;
constexpr int maxTextLines = 2;
} // namespace

// Not-a-number and infinities give 1; any other value is clamped, so 1.5 gives 1 and -0.2 gives 0.
float NotificationComponent::validOpacity(float opacity) noexcept
{
    if (!std::isfinite(opacity))
        return 1.0f;
    return juce::jlimit(0.0f, 1.0f, opacity);
}

NotificationComponent::NotificationComponent(GestureCode codeToShow, bool compactStyle,
                                             float backgroundOpacity)
    : opacity(validOpacity(backgroundOpacity))
    , compact(compactStyle)
{
    setOpaque(false);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    setInterceptsMouseClicks(false, false);
    // This must come before setCode, whose text layout reads getWidth and getHeight.
    setSize(compact ? compactWidth : normalWidth, compact ? compactHeight : normalHeight);
    setCode(codeToShow);
}

void NotificationComponent::setCode(GestureCode codeToShow)
{
    code = codeToShow;
    icon = notificationIconFor(codeToShow);
    text = compact ? juce::String() : gestureDisplayName(codeToShow);

    // Laid out once per code: the window is painted again while it fades.
    glyphs.clear();
    // The name's box starts 28 in from the left and 56 above the bottom, 56 narrower than the
    // window and 46 high: in a 320 x 160 window it is (28, 104, 264, 46), with at most two lines
    // and no horizontal squashing.
    if (!compact)
        glyphs.addFittedText(juce::Font(fontHeight, juce::Font::bold), text, 28.0f,
                             static_cast<float>(getHeight() - 56),
                             static_cast<float>(getWidth() - 56), 46.0f,
                             juce::Justification::centred, maxTextLines, 1.0f);
    repaint();
}

juce::Rectangle<int> NotificationComponent::getIconBounds() const
{
    if (icon == NotificationIcon::none)
        return {};

    const auto size = notificationIconSize(icon).toFloat();
    // A 15-pixel margin on the left, right and top, 90 high. In a 320-wide window the area is (15,
    // 15, 290, 90); a 180 x 180 picture shrinks to 90 x 90 and is centred at x 115. A 291 x 180
    // picture shrinks by min(290/291, 90/180) = 0.5 to 145.5 x 90.
    const juce::Rectangle<float> area(15.0f, 15.0f, static_cast<float>(getWidth() - 30), 90.0f);
    const juce::RectanglePlacement placement(juce::RectanglePlacement::centred |
                                             juce::RectanglePlacement::onlyReduceInSize);
    return placement.appliedTo(juce::Rectangle<float>(size.x, size.y), area).toNearestInt();
}

void NotificationComponent::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const juce::Rectangle<float> frame(4.0f, 4.0f, w - 8.0f, h - 8.0f);

    // Fill and border both scale with the opacity: an opacity of 0.5 gives alpha 0.42.
    g.setColour(juce::Colours::black.withAlpha(opacity * frameAlpha));
    g.fillRoundedRectangle(frame, cornerSize);
    g.setColour(juce::Colours::white.withAlpha(opacity * frameAlpha));
    g.drawRoundedRectangle(frame, cornerSize, borderThickness);

    if (!compact)
    {
        // The name with its shadow one pixel down and right.
        g.setColour(juce::Colours::black.withAlpha(shadowAlpha));
        glyphs.draw(g, juce::AffineTransform::translation(1.0f, 1.0f));
        g.setColour(juce::Colours::white);
        glyphs.draw(g);
    }

    // The picture keeps its own colours, at full opacity whatever the background's.
    g.setColour(juce::Colours::black);
    const auto bounds = getIconBounds();
    if (bounds.isEmpty())
        return;

    // Drawn for the screen's pixels, so that a display at double scale gets a
    // picture drawn at double size rather than an enlarged one.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // At a scale factor of 2, a 90 x 90 area asks for a 180 x 180 image, and the transform below
    // shrinks it by 0.5 again.
    const int pixelWidth = juce::roundToInt(static_cast<float>(bounds.getWidth()) * scale);
    const int pixelHeight = juce::roundToInt(static_cast<float>(bounds.getHeight()) * scale);
    const auto image = icons->getImage(icon, pixelWidth, pixelHeight);
    // Without an image only the frame and the name are painted.
    if (!image.isValid())
        return;

    // Scales the image from pixel size down to the bounds' size, then moves it to the bounds'
    // corner; false means the image is drawn with its own colours rather than filled with the
    // current brush.
    g.drawImageTransformed(
        image,
        juce::AffineTransform::scale(static_cast<float>(bounds.getWidth()) / (float)pixelWidth,
                                     static_cast<float>(bounds.getHeight()) / (float)pixelHeight)
            .translated(static_cast<float>(bounds.getX()), static_cast<float>(bounds.getY())),
        false);
}

} // namespace korvana
