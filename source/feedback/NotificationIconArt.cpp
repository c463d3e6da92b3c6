/*
 * Draws each notification picture as vector art. sketch() picks a builder function for the
 * picture, which appends filled shapes to a Sketch in the picture's own frame (180 x 180, or 291 x
 * 180 for multi-taps), and reports whether the picture is a left-hand one.
 * NotificationIconArt::draw then maps that frame onto the target area, mirroring left-hand
 * pictures, and Sketch::draw paints the layers in the order they were added, each over a dark rim.
 * Hands come from HandPaths and are placed with placed(); arrows, arc arrows and rays are built
 * here. Strokes are turned into filled outlines so that every mark gets the same rim handling.
 */
#include "feedback/NotificationIconArt.h"

#include "feedback/HandPaths.h"

#include <vector>

namespace korvana
{

namespace
{
const juce::Colour handColour(0xfff4f7fb);
const juce::Colour accentColour(0xffffb52e);
const juce::Colour alertColour(0xffff5f55);
const juce::Colour rimColour(0xe0101419);
const juce::Colour detailColour(0xff465160);
const juce::Colour guideColour(0x80ffffff);
const juce::Colour ghostColour(0x4cffffff);

// The rim is stroked at twice this width centred on the outline, so half of it shows outside the
// shape.
constexpr float rimWidth = 4.0f; // outside every shape
constexpr float markWidth = 11.0f;
constexpr float pi = juce::MathConstants<float>::pi;

/** A picture as a list of filled shapes, each drawn over a dark rim so that it
    stands out on any background; the rim of a later shape also parts it from the
    shapes below. Details are dark lines drawn onto the shape before them. */
class Sketch
{
public:
    void fill(juce::Path path, juce::Colour colour, bool rim = true)
    {
        // Layers paint in the order they are added, so a later call lands on top of every earlier
        // one.
        layers.push_back({std::move(path), colour, rim});
    }

    void stroke(const juce::Path& path, float width, juce::Colour colour, bool rim = true)
    {
        juce::Path outline;
        // Turning the stroke into an outline lets it be filled and rimmed like any other shape.
        juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath(outline, path);
        fill(outline, colour, rim);
    }

    void detail(const juce::Path& path, float width = 3.2f)
    {
        // Details have no rim, so they read as lines on the shape rather than separate shapes.
        stroke(path, width, detailColour, false);
    }

    void dashed(const juce::Path& path, float width, juce::Colour colour)
    {
        // Dashes 7 long with gaps 7 long.
        const float dashes[] = {7.0f, 7.0f};
        juce::Path outline;
        juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createDashedStroke(outline, path, dashes, 2);
        fill(outline, colour, false);
    }

    void draw(juce::Graphics& g, const juce::AffineTransform& transform) const
    {
        const juce::PathStrokeType rim(rimWidth * 2.0f, juce::PathStrokeType::curved,
                                       juce::PathStrokeType::rounded);
        for (const auto& layer : layers)
        {
            if (layer.rim)
            {
                g.setColour(rimColour);
                // The rim goes first, so the fill covers its inner half and only the outer half
                // stays visible.
                g.strokePath(layer.path, rim, transform);
            }
            g.setColour(layer.colour);
            g.fillPath(layer.path, transform);
        }
    }

private:
    struct Layer
    {
        juce::Path path;
        juce::Colour colour;
        bool rim;
    };

    std::vector<Layer> layers;
};

juce::Path placed(juce::Path path, float x, float y, float scale, float angle = 0.0f)
{
    // Rotates about the path's own origin, then scales, then moves that origin to (x, y): for a
    // hand, (x, y) is where the middle of the palm lands.
    path.applyTransform(juce::AffineTransform::rotation(angle).scaled(scale).translated(x, y));
    return path;
}

/** A triangle pointing from its base centre towards `tip`, with softened corners. */
juce::Path arrowHead(juce::Point<float> tip, float angle, float length, float width)
{
    juce::Path head;
    // Wound the same way as a stroke's outline, so that where they overlap both
    // count as inside.
    head.addTriangle(0.0f, 0.0f, -length, width / 2.0f, -length, -width / 2.0f);
    head = head.createPathWithRoundedCorners(2.5f);
    // Rotating by angle turns +x to that direction (y grows downward, so -pi/2 points up), and the
    // translation puts the tip on tip.
    head.applyTransform(juce::AffineTransform::rotation(angle).translated(tip));
    return head;
}

/** A straight arrow as one filled shape: a rounded shaft and a head. */
juce::Path arrow(juce::Point<float> from, juce::Point<float> to, float shaft = markWidth)
{
    const float angle = std::atan2(to.y - from.y, to.x - from.x);
    // With a shaft of 12 the head is 27.6 long and 36 wide, and the shaft stops 22.08 before the
    // tip, so its rounded end runs into the head.
    const float headLength = shaft * 2.3f;
    const juce::Point<float> shaftEnd(to.x - std::cos(angle) * headLength * 0.8f,
                                      to.y - std::sin(angle) * headLength * 0.8f);
    juce::Path line;
    line.startNewSubPath(from);
    line.lineTo(shaftEnd);
    juce::Path result;
    juce::PathStrokeType(shaft, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath(result, line);
    result.addPath(arrowHead(to, angle, headLength, shaft * 3.0f));
    return result;
}

/** An arc around (cx, cy) from `from` to `to` (radians clockwise from twelve
    o'clock) with a head at `to`, as one filled shape. */
juce::Path arcArrow(float cx, float cy, float radius, float from, float to, float shaft = markWidth)
{
    const float headLength = shaft * 2.5f;
    // Angles grow clockwise, so direction is +1 for a clockwise arc and -1 for a counter-clockwise
    // one.
    const float direction = to > from ? 1.0f : -1.0f;
    // Arc length divided by radius gives the angle: for a shaft of 11 on radius 44 the head is
    // 27.5 long and the arc stops 0.469 radians short of to, where the head takes over.
    const float headAngle = headLength * 0.75f / radius; // the head's share of the arc
    juce::Path arc;
    arc.addCentredArc(cx, cy, radius, radius, 0.0f, from, to - direction * headAngle, true);
    juce::Path result;
    juce::PathStrokeType(shaft, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath(result, arc);

    // A point at angle a clockwise from twelve lies at (sin a, -cos a) from the centre.
    const juce::Point<float> tip(cx + radius * std::sin(to), cy - radius * std::cos(to));
    // The tangent of a clockwise arc at angle a points along (cos a, sin a).
    const float tangent = to + (direction > 0.0f ? 0.0f : pi);
    result.addPath(arrowHead(tip, tangent, headLength, shaft * 3.2f));
    return result;
}

/** Short rays around a point, between two angles (radians clockwise from twelve). */
juce::Path rays(juce::Point<float> centre, float inner, float outer, float from, float to,
                int count)
{
    juce::Path lines;
    for (int i = 0; i < count; ++i)
    {
        // Rays are spread evenly with the first at from and the last at to: five rays over -1.2 to
        // 1.2 are 0.6 apart.
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(count - 1);
        lines.startNewSubPath(centre.x + inner * std::sin(a), centre.y - inner * std::cos(a));
        lines.lineTo(centre.x + outer * std::sin(a), centre.y - outer * std::cos(a));
    }
    return lines;
}

// In the hand's own frame: one finger gives the index tip, two the midpoint of index and middle
// tips, any other count the middle tip.
juce::Point<float> tipOf(int fingers)
{
    if (fingers == 1)
        return HandPaths::indexTip();
    if (fingers == 2)
        return (HandPaths::indexTip() + HandPaths::middleTip()) * 0.5f;
    return HandPaths::middleTip();
}

//==============================================================================
// Each picture is drawn for the right hand (or for both); left-hand pictures are
// the same sketch mirrored.

void steeringMode(Sketch& s)
{
    HandPaths::Pose pose = HandPaths::open();
    // Fingers stay together; the four heads sit 13 in from each edge, pointing outward.
    pose.spread = false;
    s.fill(placed(HandPaths::back(pose), 98.0f, 104.0f, 0.6f), handColour);
    const float gap = 13.0f;
    s.fill(arrowHead({90.0f, gap}, -pi / 2.0f, 24.0f, 34.0f), accentColour);
    s.fill(arrowHead({90.0f, 180.0f - gap}, pi / 2.0f, 24.0f, 34.0f), accentColour);
    s.fill(arrowHead({gap, 96.0f}, pi, 24.0f, 34.0f), accentColour);
    s.fill(arrowHead({180.0f - gap, 96.0f}, 0.0f, 24.0f, 34.0f), accentColour);
}

void triggerMode(Sketch& s)
{
    const float x = 100.0f, y = 122.0f, scale = 0.72f;
    s.fill(placed(HandPaths::back(HandPaths::pointing(1)), x, y, scale), handColour);
    // The same placement as the hand (angle 0), applied to a single point, gives the fingertip in
    // picture coordinates.
    const auto tip = HandPaths::indexTip() * scale + juce::Point<float>(x, y);
    // Five rays between radius 17 and 33, fanned around twelve o'clock above the fingertip.
    s.stroke(rays(tip, 17.0f, 33.0f, -1.2f, 1.2f, 5), 8.0f, accentColour);
}

void handGone(Sketch& s)
{
    // The faint hand has no rim; the left-hand picture is this same sketch mirrored.
    s.fill(placed(HandPaths::back(HandPaths::open()), 96.0f, 104.0f, 0.8f), ghostColour, false);
    juce::Path slash;
    slash.startNewSubPath(40.0f, 146.0f);
    slash.lineTo(140.0f, 34.0f);
    s.stroke(slash, 13.0f, alertColour);
}

void swipe(Sketch& s, int fingers, int direction)
{
    const auto pose = HandPaths::pointing(fingers);
    const float scale = 0.66f;
    // Moving the hand left by the scaled tip offset puts the fingertip at x 90, in line with the
    // vertical arrows.
    const float tipX = tipOf(fingers).x * scale;
    juce::Point<float> hand, from, to;
    // 0 up, 1 down, 2 left, anything else right, as sketch() passes n % 4.
    switch (direction)
    {
    case 0: // up: the arrow leads above the fingers
        hand = {90.0f - tipX, 134.0f};
        from = {90.0f, 62.0f};
        to = {90.0f, 10.0f};
        break;
    case 1: // down: below the wrist
        hand = {90.0f - tipX, 70.0f};
        from = {90.0f, 124.0f};
        to = {90.0f, 172.0f};
        break;
    case 2: // left
        hand = {126.0f, 104.0f};
        from = {80.0f, 96.0f};
        to = {10.0f, 96.0f};
        break;
    default: // right
        hand = {58.0f, 104.0f};
        from = {100.0f, 96.0f};
        to = {170.0f, 96.0f};
        break;
    }
    s.fill(placed(HandPaths::back(pose), hand.x, hand.y, scale), handColour);
    s.fill(arrow(from, to, 12.0f), accentColour);
}

void circle(Sketch& s, int fingers, bool clockwise)
{
    const float x = 94.0f, y = 128.0f, scale = 0.62f;
    const auto tip = tipOf(fingers) * scale + juce::Point<float>(x, y);
    // The circle is centred 4 above the fingertip with radius 44.
    const float cx = tip.x, cy = tip.y - 4.0f, radius = 44.0f;
    s.fill(placed(HandPaths::back(HandPaths::pointing(fingers)), x, y, scale), handColour);
    const float gap = 0.75f;
    // Both arcs span 2 pi - 1.5 radians and leave a 1.5 radian gap centred on six o'clock, where
    // the finger runs below the tip: clockwise from pi + 0.75 to 3 pi - 0.75, counter-clockwise
    // from pi - 0.75 down to -pi + 0.75.
    if (clockwise)
        s.fill(arcArrow(cx, cy, radius, pi + gap, 3.0f * pi - gap), accentColour);
    else
        s.fill(arcArrow(cx, cy, radius, pi - gap, -pi + gap), accentColour);
}

void fingerTap(Sketch& s)
{
    const float x = 100.0f, y = 126.0f, scale = 0.72f;
    s.fill(placed(HandPaths::back(HandPaths::pointing(1)), x, y, scale), handColour);
    const auto tip = HandPaths::indexTip() * scale + juce::Point<float>(x, y);
    for (const float radius : {20.0f, 36.0f})
    {
        juce::Path ring;
        // Arcs from -1 to 1 radian around twelve, 0.8 times as tall as wide, centred 4 below the
        // tip: two flattened curves above the fingertip.
        ring.addCentredArc(tip.x, tip.y + 4.0f, radius, radius * 0.8f, 0.0f, -1.0f, 1.0f, true);
        s.stroke(ring, 7.5f, accentColour);
    }
}

void openness(Sketch& s, bool closed)
{
    if (closed)
    {
        // A default pose stretches no finger, which gives a fist.
        HandPaths::Pose fist;
        s.fill(placed(HandPaths::back(fist), 94.0f, 100.0f, 0.95f), handColour);
        s.detail(placed(HandPaths::fistDetail(), 94.0f, 100.0f, 0.95f));
        return;
    }
    s.fill(placed(HandPaths::back(HandPaths::open()), 100.0f, 106.0f, 0.86f), handColour);
}

/** The hand held flat, fingers together, seen from the back as in the other
    pictures. */
HandPaths::Pose flatHand()
{
    HandPaths::Pose pose;
    // Thumb curled and no spread, so the four fingers lie side by side.
    pose.index = pose.middle = pose.ring = pose.little = true;
    return pose;
}

void inclineFlat(Sketch& s)
{
    s.fill(placed(HandPaths::back(flatHand()), 92.0f, 84.0f, 0.8f), handColour);

    // A spirit level with its bubble in the middle.
    juce::Path vial;
    // The vial spans x 38 to 142 and y 146 to 168, centred on x 90; the 16-wide bubble spans x 82
    // to 98, centred in it at y 157, with the ticks at 74 and 106, 8 outside each edge of the
    // bubble.
    vial.addRoundedRectangle(38.0f, 146.0f, 104.0f, 22.0f, 11.0f);
    s.stroke(vial, 6.0f, accentColour);
    juce::Path bubble;
    bubble.addEllipse(82.0f, 149.0f, 16.0f, 16.0f);
    s.fill(bubble, accentColour, false);
    juce::Path ticks;
    for (const float x : {74.0f, 106.0f})
    {
        ticks.startNewSubPath(x, 151.0f);
        ticks.lineTo(x, 163.0f);
    }
    s.stroke(ticks, 4.0f, accentColour, false);
}

void inclineRoll(Sketch& s, bool outward)
{
    // The hand leans about its wrist: a right hand rolled outward lowers the little
    // finger's side (the right), rolled inward the thumb's side.
    const float pivotX = 90.0f, pivotY = 166.0f, tilt = outward ? 0.4f : -0.4f;
    juce::Path upright;
    upright.startNewSubPath(pivotX, pivotY - 10.0f);
    upright.lineTo(pivotX, 18.0f);
    s.dashed(upright, 3.5f, guideColour);

    auto hand = HandPaths::back(flatHand());
    // Scale, move the palm 48 above the pivot, then rotate about the pivot; a positive tilt turns
    // clockwise on screen, so outward leans the hand to the right.
    hand.applyTransform(juce::AffineTransform::scale(0.8f)
                            .translated(pivotX, pivotY - 48.0f)
                            .rotated(tilt, pivotX, pivotY));
    s.fill(hand, handColour);

    // Radius 132 from a pivot at y 166 puts the arc near the top, at y 34 at twelve o'clock;
    // outward runs clockwise from -0.3 to 0.62, inward mirrors it.
    const float radius = 132.0f;
    if (outward)
        s.fill(arcArrow(pivotX, pivotY, radius, -0.3f, 0.62f), accentColour);
    else
        s.fill(arcArrow(pivotX, pivotY, radius, 0.3f, -0.62f), accentColour);
}

void inclinePitch(Sketch& s, bool upward)
{
    // The hand from its side, fingers to the right, pivoting about the wrist.
    const float pivotX = 30.0f, pivotY = 100.0f;
    juce::Path level;
    level.startNewSubPath(14.0f, pivotY);
    level.lineTo(166.0f, pivotY);
    s.dashed(level, 3.5f, guideColour);

    // The profile's origin goes 62 to the right of the pivot before rotating about the pivot;
    // -0.42 turns it counter-clockwise, which raises the fingers for upward.
    const auto place = juce::AffineTransform::scale(0.86f)
                           .translated(pivotX + 62.0f, pivotY)
                           .rotated(upward ? -0.42f : 0.42f, pivotX, pivotY);
    auto hand = HandPaths::profile();
    hand.applyTransform(place);
    s.fill(hand, handColour);
    auto crease = HandPaths::profileDetail();
    crease.applyTransform(place);
    s.detail(crease);

    // pi / 2 is three o'clock: upward goes from just below it to 0.6 above it, counter-clockwise,
    // and downward the reverse.
    const float right = pi / 2.0f, radius = 124.0f;
    if (upward)
        s.fill(arcArrow(pivotX, pivotY, radius, right + 0.1f, right - 0.6f), accentColour);
    else
        s.fill(arcArrow(pivotX, pivotY, radius, right - 0.1f, right + 0.6f), accentColour);
}

void multiTaps(Sketch& s)
{
    const float x = 92.0f, y = 128.0f, scale = 0.72f;
    s.fill(placed(HandPaths::back(HandPaths::pointing(1)), x, y, scale), handColour);
    const auto tip = HandPaths::indexTip() * scale + juce::Point<float>(x, y);
    // Three taps fading from full to 0.6 alpha, 52 apart, the first 72 right of and 26 below the
    // fingertip; the last ring's right edge reaches tip.x + 196.
    const float alphas[] = {1.0f, 0.8f, 0.6f};
    for (int i = 0; i < 3; ++i)
    {
        const juce::Point<float> centre(tip.x + 72.0f + 52.0f * static_cast<float>(i),
                                        tip.y + 26.0f);
        juce::Path dot;
        dot.addEllipse(centre.x - 10.0f, centre.y - 10.0f, 20.0f, 20.0f);
        juce::Path ring;
        ring.addEllipse(centre.x - 20.0f, centre.y - 20.0f, 40.0f, 40.0f);
        s.fill(dot, accentColour.withMultipliedAlpha(alphas[i]));
        s.stroke(ring, 6.0f, accentColour.withMultipliedAlpha(alphas[i]));
    }
}

void thumbLift(Sketch& s)
{
    s.fill(placed(HandPaths::thumbUp(), 74.0f, 108.0f, 1.05f), handColour);
    juce::Path curls;
    // Three short lines, placed with the same transform as the fist, so that they land on it.
    for (const float y : {-8.0f, 6.0f, 20.0f})
    {
        curls.startNewSubPath(10.0f, y);
        curls.lineTo(36.0f, y);
    }
    s.detail(placed(curls, 74.0f, 108.0f, 1.05f));
    // An upward arrow on the right, from y 128 to y 30.
    s.fill(arrow({146.0f, 128.0f}, {146.0f, 30.0f}, 12.0f), accentColour);
}

/** Builds the sketch of a picture; returns true when it is a left-hand picture
    (drawn mirrored). */
bool sketch(Sketch& s, NotificationIcon icon)
{
    using I = NotificationIcon;
    const int index = static_cast<int>(icon);

    // These range tests depend on each block's values being consecutive in the enum.
    if (icon >= I::swipe1Up && icon <= I::swipe3Right)
    {
        const int n = index - static_cast<int>(I::swipe1Up);
        // Four directions per finger count: swipe2Left gives n = 6, so 2 fingers and direction 2
        // (left).
        swipe(s, n / 4 + 1, n % 4);
        return false;
    }
    if (icon >= I::circle1Left && icon <= I::circle3Right)
    {
        const int n = index - static_cast<int>(I::circle1Left);
        // circle3Left gives n = 4, so 3 fingers, counter-clockwise.
        circle(s, n / 2 + 1, n % 2 == 1);
        return false;
    }
    if (icon >= I::leftInclineFlat && icon <= I::rightInclineDownward)
    {
        const int n = index - static_cast<int>(I::leftInclineFlat);
        // rightInclineUpward gives n = 7, so direction 2 (upward pitch), and n is not below 5, so
        // it is not mirrored.
        const int direction = n % 5; // flat, outward, upward, inward, downward
        if (direction == 0)
            inclineFlat(s);
        else if (direction == 1 || direction == 3)
            inclineRoll(s, direction == 1);
        else
            inclinePitch(s, direction == 2);
        return n < 5;
    }

    if (icon == I::steeringMode)
        steeringMode(s);
    else if (icon == I::triggerMode)
        triggerMode(s);
    else if (icon == I::leftHandGone || icon == I::rightHandGone)
        handGone(s);
    else if (icon == I::fingerTap)
        fingerTap(s);
    else if (icon == I::leftOpened || icon == I::rightOpened)
        openness(s, false);
    else if (icon == I::leftClosed || icon == I::rightClosed)
        openness(s, true);
    else if (icon == I::leftMultiTaps || icon == I::rightMultiTaps)
        multiTaps(s);
    else if (icon == I::leftThumbLift || icon == I::rightThumbLift)
        thumbLift(s);

    // Steering, trigger, swipes, circles, finger tap and every right-hand picture are drawn
    // unmirrored.
    return icon == I::leftHandGone || icon == I::leftOpened || icon == I::leftClosed ||
           icon == I::leftMultiTaps || icon == I::leftThumbLift;
}
} // namespace

void NotificationIconArt::draw(juce::Graphics& g, NotificationIcon icon,
                               juce::Rectangle<float> area)
{
    const auto size = notificationIconSize(icon).toFloat();
    // none has size 0, so nothing is drawn for it.
    if (size.x <= 0.0f || area.isEmpty())
        return;

    Sketch s;
    const bool mirrored = sketch(s, icon);

    // The mirror maps x to size.x - x, keeping the picture inside its frame; the frame is then
    // scaled to the area, a 180 frame into a 90 x 90 area by 0.5, and a non-square area stretches
    // it unevenly.
    auto transform = mirrored ? juce::AffineTransform::scale(-1.0f, 1.0f).translated(size.x, 0.0f)
                              : juce::AffineTransform();
    transform = transform.scaled(area.getWidth() / size.x, area.getHeight() / size.y)
                    .translated(area.getX(), area.getY());
    s.draw(g, transform);
}

} // namespace korvana
