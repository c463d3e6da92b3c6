/*
 * Paints the template background pictures from vector shapes alone. draw() makes a blank RGB image
 * of the requested size, scales a Graphics context so every scene can be laid out on a fixed 1280
 * x 720 canvas, and passes it to one of four scene functions chosen by the picture kind. Three
 * scenes start from backdrop(), a vertical gradient with a soft glow; the racing scene paints its
 * own sky and fields. arrow() supplies the triangular arrows that the slide and browser scenes
 * share.
 */
#include "editors/TemplateArtwork.h"

#include <cmath>

namespace korvana
{
namespace
{
using juce::Colour;

// Fills the area twice: first a vertical gradient from top at the upper edge to bottom at the
// lower edge, then a radial gradient from translucent white at the centre to transparent. The
// radius is half the area's width, so the glow fades out at the left and right edges.
void backdrop(juce::Graphics& g, juce::Rectangle<float> area, Colour top, Colour bottom)
{
    g.setGradientFill(
        juce::ColourGradient(top, area.getTopLeft(), bottom, area.getBottomLeft(), false));
    g.fillRect(area);
    // A soft glow in the middle keeps the centre from looking flat.
    g.setGradientFill(juce::ColourGradient(Colour(0x30ffffff), area.getCentre(), Colour(0x00ffffff),
                                           area.getCentre().translated(area.getWidth() * 0.5f, 0),
                                           true));
    g.fillRect(area);
}

juce::Path arrow(juce::Point<float> tip, float size, bool pointsRight)
{
    juce::Path p;
    // d picks the side the base lies on: pointing right puts both back corners at tip.x - size.
    // E.g. tip (100, 50), size 10, pointing right gives corners (90, 42) and (90, 58), a base 1.6
    // * size tall.
    const float d = pointsRight ? -1.0f : 1.0f;
    p.startNewSubPath(tip);
    p.lineTo(tip.x + d * size, tip.y - size * 0.8f);
    p.lineTo(tip.x + d * size, tip.y + size * 0.8f);
    p.closeSubPath();
    return p;
}

void slideShow(juce::Graphics& g, juce::Rectangle<float> a)
{
    backdrop(g, a, Colour(0xff1d2b4f), Colour(0xff0b1020));
    // Positions are taken from (0, 0) and ignore the area's origin, which is 0, 0 for the canvas
    // draw() passes; w and h are then 1280 and 720, so proportional and fixed sizes are both in
    // canvas units.
    const float w = a.getWidth(), h = a.getHeight();
    // The projection screen on its stand.
    auto screen = juce::Rectangle<float>(w * 0.22f, h * 0.14f, w * 0.56f, h * 0.5f);
    g.setColour(Colour(0xff3a4766));
    // The stand is a pole 1% of the width wide, centred at 0.5w and hanging from the screen's
    // bottom, plus a foot 16% wide near the bottom edge.
    g.fillRect(w * 0.495f, screen.getBottom(), w * 0.01f, h * 0.22f);
    g.fillRect(w * 0.42f, h * 0.86f, w * 0.16f, h * 0.012f);
    g.setColour(Colour(0xffe9edf5));
    g.fillRoundedRectangle(screen, 6.0f);
    g.setColour(Colour(0xff27345a));
    // A dark strip 14 units tall across the screen's top, 10 units wider on each side, overlapping
    // the screen's upper edge by 2.
    g.fillRect(screen.getX() - 10.0f, screen.getY() - 12.0f, screen.getWidth() + 20.0f, 14.0f);
    // The slide: a title bar, a bar chart and bullet lines.
    auto slide = screen.reduced(screen.getWidth() * 0.07f, screen.getHeight() * 0.1f);
    g.setColour(Colour(0xff3d6fd6));
    g.fillRoundedRectangle(slide.getX(), slide.getY(), slide.getWidth() * 0.55f, 18.0f, 4.0f);
    const Colour bars[] = {Colour(0xff3d6fd6), Colour(0xfff0a23b), Colour(0xff47b881),
                           Colour(0xffd9534f)};
    const float heights[] = {0.35f, 0.6f, 0.45f, 0.8f};
    const float base = slide.getBottom();
    // Bar i starts at 0.58 + 0.1i of the slide's width and is 0.07 wide, so the chart spans 0.58
    // to 0.95 with gaps of 0.03, clear of the 55% title bar; every bar stands on the slide's
    // bottom edge.
    for (int i = 0; i < 4; ++i)
    {
        // Heights scale a maximum of 60% of the slide's height; the tallest, heights[3] = 0.8,
        // reaches 48%.
        const float bh = slide.getHeight() * 0.6f * heights[i];
        g.setColour(bars[i]);
        g.fillRect(slide.getX() + slide.getWidth() * (0.58f + 0.1f * (float)i), base - bh,
                   slide.getWidth() * 0.07f, bh);
    }
    g.setColour(Colour(0xff9aa6bf));
    for (int i = 0; i < 4; ++i)
    {
        // Bullet rows sit at 32%, 48%, 64% and 80% of the slide's height; each is an 8-unit dot
        // and a line starting 16 units right of it, alternately 40% and 35% of the slide wide.
        const float y = slide.getY() + slide.getHeight() * (0.32f + 0.16f * (float)i);
        g.fillEllipse(slide.getX(), y - 4.0f, 8.0f, 8.0f);
        g.fillRoundedRectangle(slide.getX() + 16.0f, y - 3.0f,
                               slide.getWidth() * (0.4f - 0.05f * (float)(i % 2)), 6.0f, 3.0f);
    }
    // Arrows for the next and the previous slide.
    g.setColour(Colour(0x80ffffff));
    // Half-transparent next and previous arrows near the right and left edges at 0.39 of the
    // height, both pointing outward, size 38.
    g.fillPath(arrow({w * 0.93f, h * 0.39f}, 38.0f, true));
    g.fillPath(arrow({w * 0.07f, h * 0.39f}, 38.0f, false));
}

void mediaPlayer(juce::Graphics& g, juce::Rectangle<float> a)
{
    backdrop(g, a, Colour(0xff3b1f4f), Colour(0xff120a1c));
    const float w = a.getWidth(), h = a.getHeight();
    // A waveform across the picture.
    juce::Path wave;
    // 129 columns (x = 0 to 128 inclusive) at steps of w / 128, each only w / 180 wide, so they
    // leave gaps; all go into one path that is filled once.
    for (int x = 0; x <= 128; ++x)
    {
        const float t = (float)x / 128.0f;
        // The factor |sin(9t) cos(3.1t)| lies in 0..1, so each column's half-height runs from 0.35
        // to 1.0 times 0.12h; with h = 720 that is about 30 to 86 units around the line at 0.32h.
        const float amplitude =
            h * 0.12f * (0.35f + 0.65f * std::abs(std::sin(t * 9.0f) * std::cos(t * 3.1f)));
        const float px = w * t;
        wave.addRectangle(px, h * 0.32f - amplitude, w / 180.0f, amplitude * 2.0f);
    }
    g.setColour(Colour(0x60c77dff));
    g.fillPath(wave);
    // The controls: previous, play, next.
    const juce::Point<float> centre(w * 0.5f, h * 0.66f);
    g.setColour(Colour(0xffe8d9f5));
    // A ring 150 units across, stroked 6 wide, around the play triangle.
    g.drawEllipse(juce::Rectangle<float>(150.0f, 150.0f).withCentre(centre), 6.0f);
    juce::Path play;
    // The play triangle spans x - 26 to x + 42 and is 80 units tall, with its tip pointing right.
    play.addTriangle(centre.x - 26.0f, centre.y - 40.0f, centre.x - 26.0f, centre.y + 40.0f,
                     centre.x + 42.0f, centre.y);
    g.fillPath(play);
    for (const float side : {-1.0f, 1.0f})
    {
        // side -1 draws the previous button 200 units left of centre, and side 1 draws the next
        // button 200 units right. The triangle's tip points away from the centre (x + 16 * side),
        // and an 8-wide bar sits on the tip side: at x + 18 for next and x - 26 for previous. The
        // two buttons mirror each other.
        const float x = centre.x + side * 200.0f;
        juce::Path skip;
        skip.addTriangle(x - side * 24.0f, centre.y - 26.0f, x - side * 24.0f, centre.y + 26.0f,
                         x + side * 16.0f, centre.y);
        skip.addRectangle(side > 0 ? x + 18.0f : x - 26.0f, centre.y - 26.0f, 8.0f, 52.0f);
        g.fillPath(skip);
    }
    // The volume: a speaker and its waves.
    const juce::Point<float> speaker(w * 0.84f, h * 0.66f);
    juce::Path body;
    body.addRectangle(speaker.x - 30.0f, speaker.y - 14.0f, 18.0f, 28.0f);
    // The two triangles together fill the quadrilateral from the box's right edge (half-height 14)
    // out to x + 10 (half-height 34), forming the speaker's cone.
    body.addTriangle(speaker.x - 12.0f, speaker.y - 14.0f, speaker.x + 10.0f, speaker.y - 34.0f,
                     speaker.x + 10.0f, speaker.y + 34.0f);
    body.addTriangle(speaker.x - 12.0f, speaker.y - 14.0f, speaker.x + 10.0f, speaker.y + 34.0f,
                     speaker.x - 12.0f, speaker.y + 14.0f);
    g.fillPath(body);
    for (int i = 1; i <= 3; ++i)
    {
        juce::Path arc;
        const float r = 16.0f + 14.0f * (float)i;
        // Arcs of radius 30, 44 and 58, centred at the cone's mouth. JUCE measures angles
        // clockwise from twelve o'clock, so 0.7 to 2.45 radians spans the region around three
        // o'clock, opening to the right. They use the colour still set for the controls.
        arc.addCentredArc(speaker.x + 10.0f, speaker.y, r, r, 0.0f, 0.7f, 2.45f, true);
        g.strokePath(arc, juce::PathStrokeType(5.0f, juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));
    }
    // A progress bar.
    g.setColour(Colour(0x50ffffff));
    g.fillRoundedRectangle(w * 0.2f, h * 0.86f, w * 0.6f, 8.0f, 4.0f);
    g.setColour(Colour(0xffc77dff));
    // The filled part is 0.26w of the 0.6w track, a little under half.
    g.fillRoundedRectangle(w * 0.2f, h * 0.86f, w * 0.26f, 8.0f, 4.0f);
}

void webBrowsing(juce::Graphics& g, juce::Rectangle<float> a)
{
    backdrop(g, a, Colour(0xff10413f), Colour(0xff061614));
    const float w = a.getWidth(), h = a.getHeight();
    // The browser window covers 16% to 84% of the width and 12% to 88% of the height.
    auto window = juce::Rectangle<float>(w * 0.16f, h * 0.12f, w * 0.68f, h * 0.76f);
    g.setColour(Colour(0xffdfe7e6));
    g.fillRoundedRectangle(window, 10.0f);
    // Tabs.
    for (int i = 0; i < 3; ++i)
    {
        g.setColour(i == 0 ? Colour(0xffdfe7e6) : Colour(0xff9fb3b1));
        // Three tabs 140 wide at 150-unit steps; each rises 26 above the window and reaches 8 into
        // it. The first has the window's own colour, so it reads as the open tab.
        g.fillRoundedRectangle(window.getX() + 14.0f + 150.0f * (float)i, window.getY() - 26.0f,
                               140.0f, 34.0f, 8.0f);
    }
    // The address bar with back and forward.
    auto bar = window.withHeight(54.0f).reduced(16.0f, 12.0f);
    g.setColour(Colour(0xff2f6f6b));
    // The back arrow's tip is 4 units into the bar with its body to the right, and the forward
    // arrow's tip is at 56 with its body to the left. Both fit inside the 80 units trimmed off the
    // address field.
    g.fillPath(arrow({bar.getX() + 4.0f, bar.getCentreY()}, 14.0f, false));
    g.fillPath(arrow({bar.getX() + 56.0f, bar.getCentreY()}, 14.0f, true));
    g.setColour(Colour(0xffffffff));
    // The address field is 30 tall (54 minus 12 top and bottom) with radius 12, starting 80 units
    // in.
    g.fillRoundedRectangle(bar.withTrimmedLeft(80.0f), 12.0f);
    // The page: a heading, a picture and lines of text.
    auto page = window.withTrimmedTop(70.0f).reduced(34.0f, 20.0f).withTrimmedRight(40.0f);
    g.setColour(Colour(0xff2f6f6b));
    g.fillRoundedRectangle(page.getX(), page.getY(), page.getWidth() * 0.5f, 22.0f, 5.0f);
    g.setColour(Colour(0xff7fb8b2));
    // The picture sits 40 below the heading's top, is 36% of the page's width and half its height.
    g.fillRoundedRectangle(page.getX(), page.getY() + 40.0f, page.getWidth() * 0.36f,
                           page.getHeight() * 0.5f, 6.0f);
    g.setColour(Colour(0xffa9bab8));
    // Nine text lines, 26 apart, to the right of the picture, starting at 42% of the page width.
    // Widths cycle 52%, 46%, 40%, so the longest ends at 94%, inside the page and clear of the 40
    // units kept for the scroll bar.
    for (int i = 0; i < 9; ++i)
    {
        const float y = page.getY() + 44.0f + 26.0f * (float)i;
        const float x = page.getX() + page.getWidth() * 0.42f;
        g.fillRoundedRectangle(x, y, page.getWidth() * (0.52f - 0.06f * (float)(i % 3)), 8.0f,
                               4.0f);
    }
    // The scroll bar.
    const auto track = juce::Rectangle<float>(window.getRight() - 26.0f, window.getY() + 70.0f,
                                              10.0f, window.getHeight() - 90.0f);
    g.setColour(Colour(0xffc2cfcd));
    g.fillRoundedRectangle(track, 5.0f);
    g.setColour(Colour(0xff2f6f6b));
    // The thumb is 30% of the track's height, shifted 40 units down from the track's top.
    g.fillRoundedRectangle(track.withHeight(track.getHeight() * 0.3f).translated(0, 40.0f), 5.0f);
}

void racingGame(juce::Graphics& g, juce::Rectangle<float> a)
{
    const float w = a.getWidth(), h = a.getHeight();
    // The horizon at 42% of the height splits sky from fields, and both the road's apex and the
    // dashes start there. This scene skips backdrop() because the sky and fields together cover
    // the whole area.
    const float horizon = h * 0.42f;
    // Dusk sky and dark fields.
    g.setGradientFill(
        juce::ColourGradient(Colour(0xff2a1a4a), 0, 0, Colour(0xffd9663a), 0, horizon, false));
    g.fillRect(0.0f, 0.0f, w, horizon);
    g.setGradientFill(
        juce::ColourGradient(Colour(0xff14301c), 0, horizon, Colour(0xff08140b), 0, h, false));
    g.fillRect(0.0f, horizon, w, h - horizon);
    // The road running to the horizon, with its centre line.
    juce::Path road;
    // The road is a triangle from the horizon's midpoint to 8% and 92% of the width along the
    // bottom edge.
    road.addTriangle(w * 0.5f, horizon, w * 0.08f, h, w * 0.92f, h);
    g.setColour(Colour(0xff2b2b30));
    g.fillPath(road);
    g.setColour(Colour(0xffe8e2c8));
    for (int i = 0; i < 7; ++i)
    {
        // t = (i / 7)^1.6 bunches the seven dashes toward the horizon for perspective. Each dash
        // covers the first half of its step and widens from 2 + 16 t0 to 2 + 16 t1. E.g. i = 6: t0
        // ≈ 0.78, t1 ≈ 0.89, so the last dash is about 14 to 16 units wide and ends above the
        // bottom edge.
        const float t0 = std::pow((float)i / 7.0f, 1.6f),
                    t1 = std::pow(((float)i + 0.5f) / 7.0f, 1.6f);
        const float y0 = horizon + (h - horizon) * t0, y1 = horizon + (h - horizon) * t1;
        juce::Path dash;
        dash.addQuadrilateral(w * 0.5f - 1.0f - 8.0f * t0, y0, w * 0.5f + 1.0f + 8.0f * t0, y0,
                              w * 0.5f + 1.0f + 8.0f * t1, y1, w * 0.5f - 1.0f - 8.0f * t1, y1);
        g.fillPath(dash);
    }
    // The sun going down.
    g.setColour(Colour(0xfff2b24c));
    // A sun 90 units across with its top 70 above the horizon, so 20 units of it lie below.
    g.fillEllipse(w * 0.68f, horizon - 70.0f, 90.0f, 90.0f);
    g.setColour(Colour(0xff14301c));
    // A patch in the fields' top colour, 30 tall from the horizon, covers that lower part so the
    // sun seems to sink behind the land.
    g.fillRect(w * 0.6f, horizon, w * 0.2f, 30.0f);
    // The steering wheel in front.
    const juce::Point<float> hub(w * 0.5f, h * 0.9f);
    g.setColour(Colour(0xff111114));
    // The rim is 360 across around a hub at 90% of the height, stroked 26 wide. With h = 720 it
    // reaches y = 828, so its lower part runs past the bottom edge and is cut off.
    g.drawEllipse(juce::Rectangle<float>(360.0f, 360.0f).withCentre(hub), 26.0f);
    juce::Path spokes;
    spokes.addRectangle(hub.x - 170.0f, hub.y - 12.0f, 340.0f, 24.0f);
    // This spoke runs down from the hub; with the horizontal bar across it, the spokes form a T.
    spokes.addRectangle(hub.x - 12.0f, hub.y, 24.0f, 170.0f);
    g.fillPath(spokes);
    g.fillEllipse(juce::Rectangle<float>(80.0f, 80.0f).withCentre(hub));
    g.setColour(Colour(0xffd9663a));
    // A small mark at the rim's top, from 180 to 160 above the hub: on the rim's centre line and
    // the inner part of its stroke.
    g.fillRect(hub.x - 5.0f, hub.y - 180.0f, 10.0f, 20.0f);
}
} // namespace

juce::Image TemplateArtwork::draw(TemplateBook::Picture picture, int width, int height)
{
    // The image is created with the clear flag, so it starts black; a picture value with no case
    // below is returned that way.
    juce::Image image(juce::Image::RGB, width, height, true);
    juce::Graphics g(image);
    const auto area = image.getBounds().toFloat();
    // Drawn for 1280 x 720 and scaled to the size asked for.
    g.addTransform(
        juce::AffineTransform::scale(area.getWidth() / 1280.0f, area.getHeight() / 720.0f));
    // The scale maps this canvas onto the image on each axis separately. A 640 x 360 request gives
    // 0.5 both ways, while a size that is not 16:9 stretches the scene.
    const juce::Rectangle<float> canvas(0.0f, 0.0f, 1280.0f, 720.0f);
    switch (picture)
    {
    case TemplateBook::Picture::slideShow:
        slideShow(g, canvas);
        break;
    case TemplateBook::Picture::mediaPlayer:
        mediaPlayer(g, canvas);
        break;
    case TemplateBook::Picture::webBrowsing:
        webBrowsing(g, canvas);
        break;
    case TemplateBook::Picture::racingGame:
        racingGame(g, canvas);
        break;
    }
    return image;
}

} // namespace korvana
