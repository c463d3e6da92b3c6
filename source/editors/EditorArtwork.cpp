/*
 * Paints the editor's hand picture and two drawn pictures into images, keeps them in the
 * ImageCache, and shrinks pictures to a given size. Each get function looks its image up under a
 * fixed base id plus the index asked for, and renders and caches it only when it is missing. The
 * render functions draw vector paths onto a transparent ARGB image. Every shape gets an ink or
 * white outline through drawOutlined, and later shapes paint over earlier ones, so the order of
 * drawing decides what lies in front. reduce halves by averaging while the picture is at least
 * twice the target, then resamples the rest.
 */
#include "editors/EditorArtwork.h"

#include "feedback/HandPaths.h"

namespace korvana
{

namespace
{
const juce::Colour brandTop(0xff2bd4c4);
const juce::Colour brandBottom(0xff2364d8);
// ink outlines the shapes in both drawn pictures and fills pupils, brows, mouths and whiskers.
const juce::Colour ink(0xff262a36);

// Each base is added to the index asked for, so every hand and picture has its own cache entry.
constexpr juce::int64 handPictureHash = 0x4b76486e64000000;     // + hand
constexpr juce::int64 moveLikePictureHash = 0x4b764d6f76000000; // + picture

// Curved joins and rounded caps keep thick strokes free of sharp corners.
juce::PathStrokeType roundStroke(float width)
{
    return juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

/** Fills a shape with an outline around its whole silhouette: the outline is
    stroked first and the fill covers its inner half, so overlapping parts show no
    seams. */
void drawOutlined(juce::Graphics& g, const juce::Path& shape, const juce::FillType& fill,
                  juce::Colour outline, float outlineWidth)
{
    // Only the outer half of the stroke stays visible after the fill, so a width of 14 shows 7
    // units of outline.
    g.setColour(outline);
    g.strokePath(shape, roundStroke(outlineWidth));
    g.setFillType(fill);
    g.fillPath(shape);
}

juce::Path circle(float cx, float cy, float r)
{
    juce::Path p;
    // addEllipse takes a bounding box, so the corner is the centre minus the radius: circle(10,
    // 10, 5) fills the box from 5, 5 with size 10 x 10.
    p.addEllipse(cx - r, cy - r, 2.0f * r, 2.0f * r);
    return p;
}

juce::Path ellipse(float cx, float cy, float rx, float ry)
{
    juce::Path p;
    p.addEllipse(cx - rx, cy - ry, 2.0f * rx, 2.0f * ry);
    return p;
}

/** An eye: white, a pupil looking the given way, and a glint. */
void drawEye(juce::Graphics& g, float cx, float cy, float r, juce::Point<float> look)
{
    // The white is 15 % taller than it is wide. The pupil moves by look times 0.35 r, so with r 30
    // and look {0.5, 0.3} it sits 5.25 right of and 3.15 below the centre. The glint sits up and
    // to the left of the pupil.
    drawOutlined(g, ellipse(cx, cy, r, r * 1.15f), juce::Colours::white, ink, 7.0f);
    const juce::Point<float> pupil(cx + look.x * r * 0.35f, cy + look.y * r * 0.35f);
    g.setColour(ink);
    g.fillPath(ellipse(pupil.x, pupil.y, r * 0.55f, r * 0.62f));
    g.setColour(juce::Colours::white);
    g.fillPath(circle(pupil.x - r * 0.18f, pupil.y - r * 0.22f, r * 0.17f));
}

//==============================================================================
void drawZorvik(juce::Graphics& g)
{
    const juce::Colour fur(0xffc4c8d4), furShade(0xff9096a8), pink(0xfff3a0b5);

    // The tail is a cable that ends in a little plug.
    juce::Path tail;
    // The tail is drawn before the body so the body hides where it starts. The 22-unit ink stroke
    // under a 10-unit one leaves 6 units of outline on each side.
    tail.startNewSubPath(330.0f, 390.0f);
    tail.cubicTo(420.0f, 430.0f, 470.0f, 360.0f, 430.0f, 300.0f);
    tail.cubicTo(405.0f, 262.0f, 448.0f, 228.0f, 470.0f, 250.0f);
    g.setColour(ink);
    g.strokePath(tail, roundStroke(22.0f));
    g.setColour(furShade);
    g.strokePath(tail, roundStroke(10.0f));
    juce::Path plug;
    plug.addRoundedRectangle(452.0f, 226.0f, 30.0f, 40.0f, 6.0f);
    // Rotates by 0.8 radians about the plug's own centre, at 452 + 15 and 226 + 20.
    plug.applyTransform(juce::AffineTransform::rotation(0.8f, 467.0f, 246.0f));
    drawOutlined(g, plug, juce::Colour(0xffe8c14a), ink, 8.0f);

    // Body and feet.
    juce::Path body = ellipse(250.0f, 375.0f, 118.0f, 95.0f);
    // The feet join the body path so one outline surrounds them all, with no seam where they meet.
    body.addPath(ellipse(195.0f, 462.0f, 42.0f, 20.0f));
    body.addPath(ellipse(305.0f, 462.0f, 42.0f, 20.0f));
    drawOutlined(g, body,
                 juce::ColourGradient(fur, 250.0f, 300.0f, furShade, 250.0f, 480.0f, false), ink,
                 14.0f);
    g.setColour(juce::Colours::white.withAlpha(0.55f));
    g.fillPath(ellipse(250.0f, 395.0f, 62.0f, 55.0f)); // belly

    // Ears behind the head, then the head.
    for (const float x : {128.0f, 372.0f})
    {
        // The ears come before the head so the head covers their inner halves; the pink inside
        // sits 4 units lower than the ear's centre.
        drawOutlined(g, circle(x, 128.0f, 86.0f), fur, ink, 14.0f);
        g.setColour(pink);
        g.fillPath(circle(x, 132.0f, 52.0f));
    }
    drawOutlined(
        g, ellipse(250.0f, 235.0f, 130.0f, 112.0f),
        juce::ColourGradient(fur.brighter(0.25f), 250.0f, 140.0f, fur, 250.0f, 330.0f, false), ink,
        14.0f);

    drawEye(g, 200.0f, 218.0f, 30.0f, {0.5f, 0.3f});
    drawEye(g, 300.0f, 218.0f, 30.0f, {-0.2f, 0.3f});

    // Cheeks, nose, mouth and whiskers.
    g.setColour(pink.withAlpha(0.6f));
    g.fillPath(ellipse(168.0f, 272.0f, 24.0f, 14.0f));
    g.fillPath(ellipse(332.0f, 272.0f, 24.0f, 14.0f));
    drawOutlined(g, ellipse(250.0f, 270.0f, 20.0f, 15.0f), pink.darker(0.15f), ink, 7.0f);
    g.setColour(juce::Colours::white.withAlpha(0.8f));
    g.fillPath(circle(244.0f, 265.0f, 5.0f));

    juce::Path mouth;
    mouth.startNewSubPath(222.0f, 292.0f);
    mouth.quadraticTo(236.0f, 308.0f, 250.0f, 292.0f);
    mouth.quadraticTo(264.0f, 308.0f, 278.0f, 292.0f);
    g.setColour(ink);
    g.strokePath(mouth, roundStroke(7.0f));

    juce::Path whiskers;
    // Two sides times three offsets give six whiskers, mirrored by side. dy is scaled by 0.4 at
    // the root and 1.6 at the tip so they fan out: dy 18 runs from y 287.2 to 308.8.
    for (const float side : {-1.0f, 1.0f})
        for (const float dy : {-14.0f, 2.0f, 18.0f})
        {
            whiskers.startNewSubPath(250.0f + side * 52.0f, 280.0f + dy * 0.4f);
            whiskers.quadraticTo(250.0f + side * 100.0f, 274.0f + dy, 250.0f + side * 150.0f,
                                 280.0f + dy * 1.6f);
        }
    g.strokePath(whiskers, roundStroke(5.0f));
}

//==============================================================================
void drawTalmer(juce::Graphics& g)
{
    const juce::Colour shell(0xff6a55b8), shellDark(0xff3d2f7a);

    // The cable, curling up out of the top.
    juce::Path cable;
    // Same two-stroke trick as the tail: an ink stroke with a thinner grey one on top.
    cable.startNewSubPath(250.0f, 168.0f);
    cable.cubicTo(250.0f, 110.0f, 320.0f, 120.0f, 305.0f, 75.0f);
    cable.cubicTo(292.0f, 38.0f, 230.0f, 52.0f, 238.0f, 22.0f);
    g.setColour(ink);
    g.strokePath(cable, roundStroke(22.0f));
    g.setColour(juce::Colour(0xff8a8fa0));
    g.strokePath(cable, roundStroke(10.0f));

    // Shoulder buttons behind the shell.
    juce::Path shoulders;
    // The shoulders are drawn first so the shell covers their lower part.
    shoulders.addRoundedRectangle(112.0f, 142.0f, 92.0f, 40.0f, 14.0f);
    shoulders.addRoundedRectangle(296.0f, 142.0f, 92.0f, 40.0f, 14.0f);
    drawOutlined(g, shoulders, shellDark.darker(0.3f), ink, 12.0f);

    // Shell: a bar between two grips.
    juce::Path body;
    // The bar and both grips form one path, so drawOutlined gives them a single outline.
    body.addRoundedRectangle(84.0f, 160.0f, 332.0f, 170.0f, 70.0f);
    body.addPath(ellipse(148.0f, 330.0f, 78.0f, 105.0f));
    body.addPath(ellipse(352.0f, 330.0f, 78.0f, 105.0f));
    drawOutlined(g, body,
                 juce::ColourGradient(shell.brighter(0.3f), 250.0f, 160.0f, shellDark, 250.0f,
                                      440.0f, false),
                 ink, 14.0f);

    // D-pad on the left grip.
    juce::Path pad;
    // Two crossing bars, both centred at 138, 242.
    pad.addRoundedRectangle(102.0f, 229.0f, 72.0f, 26.0f, 6.0f);
    pad.addRoundedRectangle(125.0f, 206.0f, 26.0f, 72.0f, 6.0f);
    drawOutlined(g, pad, juce::Colour(0xff2b2540), ink, 6.0f);

    // Four buttons on the right grip.
    const struct
    {
        float x, y;
        juce::uint32 colour;
    } buttons[] = {{364.0f, 210.0f, 0xff4cc38a},
                   {392.0f, 242.0f, 0xffe8545a},
                   {336.0f, 242.0f, 0xff4aa3f0},
                   {364.0f, 274.0f, 0xfff2c94c}};
    // Four buttons in a diamond 28 units around 364, 242, each with a small glint up and to the
    // left.
    for (const auto& b : buttons)
    {
        drawOutlined(g, circle(b.x, b.y, 14.0f), juce::Colour(b.colour), ink, 6.0f);
        g.setColour(juce::Colours::white.withAlpha(0.6f));
        g.fillPath(circle(b.x - 4.5f, b.y - 4.5f, 3.5f));
    }

    // A face with opinions in the middle: one eyebrow up, a sideways look, a smirk.
    drawEye(g, 226.0f, 256.0f, 20.0f, {0.8f, -0.1f});
    drawEye(g, 276.0f, 256.0f, 20.0f, {0.8f, -0.1f});
    // One brow is straight and the other curves upward.
    juce::Path brows;
    brows.startNewSubPath(206.0f, 222.0f);
    brows.lineTo(244.0f, 227.0f);
    brows.startNewSubPath(260.0f, 220.0f);
    brows.quadraticTo(278.0f, 204.0f, 298.0f, 213.0f);
    juce::Path smirk;
    smirk.startNewSubPath(232.0f, 304.0f);
    smirk.quadraticTo(258.0f, 314.0f, 280.0f, 294.0f);
    g.setColour(ink);
    g.strokePath(brows, roundStroke(7.0f));
    g.strokePath(smirk, roundStroke(7.0f));
}

/** Exactly half the size, every pixel the mean of a 2 x 2 block (premultiplied
    colours average correctly). Odd last rows and columns are dropped. */
juce::Image halve(const juce::Image& source)
{
    // jmax keeps a 1-pixel side at 1; the clamped x1 and y1 then read the same pixel twice.
    const int w = juce::jmax(1, source.getWidth() / 2);
    const int h = juce::jmax(1, source.getHeight() / 2);
    // Not cleared, because every pixel is written below.
    juce::Image result(juce::Image::ARGB, w, h, false);
    const juce::Image::BitmapData in(source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out(result, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
    {
        const int y1 = juce::jmin(2 * y + 1, source.getHeight() - 1);
        for (int x = 0; x < w; ++x)
        {
            const int x1 = juce::jmin(2 * x + 1, source.getWidth() - 1);
            const juce::PixelARGB* p[] = {
                reinterpret_cast<const juce::PixelARGB*>(in.getPixelPointer(2 * x, 2 * y)),
                reinterpret_cast<const juce::PixelARGB*>(in.getPixelPointer(x1, 2 * y)),
                reinterpret_cast<const juce::PixelARGB*>(in.getPixelPointer(2 * x, y1)),
                reinterpret_cast<const juce::PixelARGB*>(in.getPixelPointer(x1, y1))};
            int a = 0, r = 0, gr = 0, b = 0;
            for (const auto* px : p)
            {
                a += px->getAlpha();
                r += px->getRed();
                gr += px->getGreen();
                b += px->getBlue();
            }
            auto* dest = reinterpret_cast<juce::PixelARGB*>(out.getPixelPointer(x, y));
            // Adding 2 before dividing by 4 rounds to the nearest value: alphas 255, 255, 0, 0
            // give 512 / 4 = 128.
            dest->setARGB(juce::uint8((a + 2) / 4), juce::uint8((r + 2) / 4),
                          juce::uint8((gr + 2) / 4), juce::uint8((b + 2) / 4));
        }
    }
    return result;
}
} // namespace

//==============================================================================
juce::Image EditorArtwork::renderHandPicture(int hand)
{
    juce::Image image(juce::Image::ARGB, handPictureWidth, handPictureHeight, true);
    juce::Graphics g(image);

    auto shape = HandPaths::back(HandPaths::open());
    // Hand 1 is mirrored left to right; any other value keeps the shape as it is.
    if (hand == 1)
        shape.applyTransform(juce::AffineTransform::scale(-1.0f, 1.0f));

    // Fit the hand with room for its outline, proportions kept.
    const float outline = 5.0f; // in the shape's units
    // The bounds grow by the outline so the stroke is not cut off at the picture's edge. The scale
    // is the smaller ratio, so both sides fit.
    const auto bounds = shape.getBounds().expanded(outline);
    const float scale = juce::jmin(float(handPictureWidth) / bounds.getWidth(),
                                   float(handPictureHeight) / bounds.getHeight());
    // Moves the bounds' centre to the origin, scales, then moves it to the picture's centre.
    const auto placed =
        juce::AffineTransform::translation(-bounds.getCentre())
            .scaled(scale)
            .translated(float(handPictureWidth) * 0.5f, float(handPictureHeight) * 0.5f);
    shape.applyTransform(placed);

    const auto area = shape.getBounds();
    // The stroke is twice the outline in shape units, times scale, so its outer half matches the 5
    // units the bounds were expanded by.
    drawOutlined(g, shape,
                 juce::ColourGradient(brandTop, area.getCentreX(), area.getY(), brandBottom,
                                      area.getCentreX(), area.getBottom(), false),
                 juce::Colours::white, outline * 2.0f * scale);

    // A soft light across the knuckles gives the flat shape some depth.
    g.saveState();
    // The clip keeps the light inside the hand, and restoreState removes it. The gradient fades
    // from 28 % white at the top to clear at the vertical centre.
    g.reduceClipRegion(shape);
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.28f), area.getX(),
                                           area.getY(), juce::Colours::transparentWhite,
                                           area.getX(), area.getCentreY(), false));
    g.fillRect(area);
    g.restoreState();
    return image;
}

juce::Image EditorArtwork::renderMoveLikePicture(int picture)
{
    juce::Image image(juce::Image::ARGB, moveLikePictureSize, moveLikePictureSize, true);
    juce::Graphics g(image);
    // 2 picks the controller drawing; any other value picks the furred one.
    if (picture == 2)
        drawTalmer(g);
    else
        drawZorvik(g);
    return image;
}

juce::Image EditorArtwork::getHandPicture(int hand)
{
    const auto id = handPictureHash + hand;
    // The cache may drop images it no longer holds on to, so a miss renders the picture again and
    // stores the result.
    auto image = juce::ImageCache::getFromHashCode(id);
    if (!image.isValid())
    {
        image = renderHandPicture(hand);
        juce::ImageCache::addImageToCache(image, id);
    }
    return image;
}

juce::Image EditorArtwork::getMoveLikePicture(int picture)
{
    const auto id = moveLikePictureHash + picture;
    auto image = juce::ImageCache::getFromHashCode(id);
    if (!image.isValid())
    {
        image = renderMoveLikePicture(picture);
        juce::ImageCache::addImageToCache(image, id);
    }
    return image;
}

juce::Image EditorArtwork::reduce(const juce::Image& picture, int width, int height)
{
    // An invalid picture or a non-positive size gives a null image.
    if (!picture.isValid() || width <= 0 || height <= 0)
        return {};
    // Converted to ARGB because halve reads its pixels as PixelARGB.
    auto image = picture.convertedToFormat(juce::Image::ARGB);
    // Trace: 1000 x 600 to 200 x 100 halves to 500 x 300, then to 250 x 150, where 250 < 400 stops
    // it, and is rescaled to 200 x 100. A 400 x 200 picture halves once to exactly the target and
    // is returned without resampling.
    while (image.getWidth() >= 2 * width && image.getHeight() >= 2 * height)
        image = halve(image);
    if (image.getWidth() == width && image.getHeight() == height)
        return image;
    return image.rescaled(width, height, juce::Graphics::highResamplingQuality);
}

} // namespace korvana
