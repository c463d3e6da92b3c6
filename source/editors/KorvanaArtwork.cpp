/*
 * Builds the hand mark as one path in the unit square, from a palm, five rotated capsules and two
 * stroked arcs. drawMarkTile scales that path onto a gradient rounded tile. renderBanner draws the
 * tile and two lines of text into a transparent image, sizing everything from the image height.
 */
#include "editors/KorvanaArtwork.h"

namespace korvana
{

namespace
{
const juce::Colour tileTop(0xff2bd4c4);
const juce::Colour tileBottom(0xff2364d8);

// Makes a capsule, since a corner radius of half the width rounds its ends fully. It is rotated by
// angle radians about pivot before being added.
void addFinger(juce::Path& path, float x, float top, float width, float bottom, float angle,
               juce::Point<float> pivot)
{
    juce::Path finger;
    finger.addRoundedRectangle(x, top, width, bottom - top, width * 0.5f);
    finger.applyTransform(juce::AffineTransform::rotation(angle, pivot.x, pivot.y));
    path.addPath(finger);
}
} // namespace

juce::Path KorvanaArtwork::createHandMark()
{
    juce::Path hand;
    // Palm.
    hand.addRoundedRectangle(0.28f, 0.46f, 0.36f, 0.34f, 0.12f);
    // Four fingers, slightly fanned.
    const juce::Point<float> base(0.46f, 0.62f);
    // The four fingers rotate about one shared base point by growing angles, which fans them out
    // from the palm.
    addFinger(hand, 0.285f, 0.24f, 0.075f, 0.56f, -0.10f, base);
    addFinger(hand, 0.375f, 0.16f, 0.075f, 0.56f, -0.03f, base);
    addFinger(hand, 0.465f, 0.18f, 0.075f, 0.56f, 0.04f, base);
    addFinger(hand, 0.555f, 0.27f, 0.070f, 0.58f, 0.12f, base);
    // Thumb, reaching out to the left.
    addFinger(hand, 0.20f, 0.46f, 0.08f, 0.72f, -0.75f, {0.30f, 0.70f});

    // Two motion arcs to the right of the hand.
    for (const float radius : {0.20f, 0.29f})
    {
        juce::Path arc, stroked;
        // Each arc runs from 0.55 to 1.55 radians around (0.55, 0.45) and starts a new subpath.
        arc.addCentredArc(0.55f, 0.45f, radius, radius, 0.0f, 0.55f, 1.55f, true);
        // Stroking turns the open arc into a closed outline, because the tile only fills the path
        // and never strokes it.
        juce::PathStrokeType(0.045f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath(stroked, arc);
        hand.addPath(stroked);
    }
    // With non-zero winding, the places where the fingers overlap the palm stay filled. Under
    // even-odd they would become holes.
    hand.setUsingNonZeroWinding(true);
    return hand;
}

void KorvanaArtwork::drawMarkTile(juce::Graphics& g, juce::Rectangle<float> area)
{
    // The corner radius is 22% of the width; a 100 px tile gets 22 px corners.
    const float corner = area.getWidth() * 0.22f;
    g.setGradientFill(
        juce::ColourGradient(tileTop, area.getTopLeft(), tileBottom, area.getBottomRight(), false));
    g.fillRoundedRectangle(area, corner);

    g.setColour(juce::Colours::white.withAlpha(0.16f));
    // The outline is inset by 2% so its 2% stroke stays inside the filled tile.
    g.drawRoundedRectangle(area.reduced(area.getWidth() * 0.02f), corner, area.getWidth() * 0.02f);

    auto mark = createHandMark();
    // Scaling, then translating, maps the unit square onto the area. Point (0.5, 0.5) in an area
    // at (10, 10) sized 100 by 100 lands on (60, 60).
    mark.applyTransform(juce::AffineTransform::scale(area.getWidth(), area.getHeight())
                            .translated(area.getX(), area.getY()));
    g.setColour(juce::Colours::white);
    g.fillPath(mark);
}

juce::Image KorvanaArtwork::renderBanner(int width, int height)
{
    // Passing true clears the image, giving the transparent background.
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);

    const float h = float(height);
    // The tile is a square of 88% of the height with a 6% margin. At height 100 it spans 6 to 94,
    // so the text starts at 94 + 28 = 122.
    const juce::Rectangle<float> tile(h * 0.06f, h * 0.06f, h * 0.88f, h * 0.88f);
    drawMarkTile(g, tile);

    const float textLeft = tile.getRight() + h * 0.28f;
    const float textWidth = float(width) - textLeft;

    juce::Font word(juce::Font::getDefaultSansSerifFontName(), h * 0.62f, juce::Font::bold);
    word.setExtraKerningFactor(0.12f);
    g.setColour(juce::Colours::white);
    g.setFont(word);
    // The word is aligned to the bottom of the upper 74% of the image, and the tagline starts just
    // below it, at 76%.
    g.drawText("KORVANA", juce::Rectangle<float>(textLeft, 0.0f, textWidth, h * 0.74f),
               juce::Justification::bottomLeft, false);

    juce::Font line(juce::Font::getDefaultSansSerifFontName(), h * 0.17f, juce::Font::plain);
    line.setExtraKerningFactor(0.32f);
    g.setFont(line);
    // The gradient runs horizontally across the tagline's width, the same for every line height.
    g.setGradientFill(juce::ColourGradient(tileTop, textLeft, 0.0f, tileBottom.brighter(0.4f),
                                           textLeft + textWidth, 0.0f, false));
    g.drawText("HAND MOTION TO INPUT",
               juce::Rectangle<float>(textLeft + h * 0.03f, h * 0.76f, textWidth, h * 0.22f),
               juce::Justification::topLeft, false);
    return image;
}

} // namespace korvana
