/*
 * Builds hand pictograms as paths in a small coordinate space around the origin, with y growing
 * downward and the palm top at -24. back() assembles a palm, wrist, four fingers and a thumb from
 * a Pose; pointing() and open() make common Poses, and indexTip() and middleTip() give fingertip
 * points in the same space. capsule() is the building block for fingers and thumbs. The remaining
 * functions return fixed outlines and detail strokes.
 */
#include "feedback/HandPaths.h"

namespace korvana
{

namespace
{
constexpr float palmTop = -24.0f;
constexpr float fingerWidth = 14.5f;
// How far a curled finger shows above the palm: only a knuckle stub.
constexpr float curledLength = 9.0f;

/** A bar with round ends from a to b. */
juce::Path capsule(juce::Point<float> a, juce::Point<float> b, float width)
{
    const float length = a.getDistanceFrom(b);
    juce::Path p;
    // The bar is laid along the x axis from -width/2 to length + width/2, so its round ends reach
    // exactly width/2 past a and b; it is then turned toward b and moved to a. E.g. a (0, 0), b
    // (0, -10), width 4: a 14 x 4 bar turned by -π/2 spans y = 2 to -12.
    p.addRoundedRectangle(-width / 2.0f, -width / 2.0f, length + width, width, width / 2.0f);
    const float angle = std::atan2(b.y - a.y, b.x - a.x);
    p.applyTransform(juce::AffineTransform::rotation(angle).translated(a));
    return p;
}

struct Finger
{
    float x;      // centre line
    float length; // above the palm when stretched
    float spread; // radians, when spread
};

// Index, middle, ring and little finger of a right hand seen from the back.
constexpr Finger fingers[] = {
    {-24.0f, 52.0f, -0.17f}, {-8.0f, 58.0f, -0.05f}, {8.0f, 53.0f, 0.07f}, {24.0f, 42.0f, 0.2f}};

void addFinger(juce::Path& hand, const Finger& finger, bool stretched, bool spread)
{
    const float length = stretched ? finger.length : curledLength;
    // The base sits 10 below the palm's top, so the finger overlaps the palm with no gap.
    const juce::Point<float> base(finger.x, palmTop + 10.0f);
    // Pulling the tip in by half a width makes the rounded end reach palmTop - length exactly;
    // e.g. the stretched index reaches y = -76.
    const juce::Point<float> tip(finger.x, palmTop - length + fingerWidth / 2.0f);
    auto bar = capsule(base, tip, fingerWidth);
    if (stretched && spread)
        bar.applyTransform(juce::AffineTransform::rotation(finger.spread, base.x, base.y + 14.0f));
    hand.addPath(bar);
}
} // namespace

HandPaths::Pose HandPaths::pointing(int numFingers)
{
    Pose pose;
    // 1 raises the index, 2 the index and middle, and 3 adds the ring; 0 or less sets none of
    // them.
    pose.index = numFingers >= 1;
    pose.middle = numFingers >= 2;
    pose.ring = numFingers >= 3;
    return pose;
}

HandPaths::Pose HandPaths::open()
{
    Pose pose;
    pose.thumb = pose.index = pose.middle = pose.ring = pose.little = true;
    pose.spread = true;
    return pose;
}

juce::Path HandPaths::back(const Pose& pose)
{
    juce::Path hand;
    hand.addRoundedRectangle(-33.0f, palmTop, 66.0f, 62.0f, 18.0f); // palm
    hand.addRoundedRectangle(-23.0f, 26.0f, 46.0f, 34.0f, 7.0f);    // wrist

    const bool stretched[] = {pose.index, pose.middle, pose.ring, pose.little};
    for (size_t i = 0; i < 4; ++i)
        addFinger(hand, fingers[i], stretched[i], pose.spread);

    // A stretched thumb reaches up and out to the left, further when spread; otherwise a short
    // stub lies along the palm's left side.
    if (pose.thumb)
        hand.addPath(capsule({-24.0f, 22.0f},
                             pose.spread ? juce::Point<float>(-58.0f, -6.0f)
                                         : juce::Point<float>(-50.0f, -16.0f),
                             17.0f));
    else
        hand.addPath(capsule({-26.0f, 28.0f}, {-35.0f, 2.0f}, 17.0f));
    return hand;
}

juce::Point<float> HandPaths::indexTip()
{
    // The tip of the stretched, unspread finger, matching where addFinger's rounded end reaches;
    // any spread rotation is ignored.
    return {fingers[0].x, palmTop - fingers[0].length};
}

juce::Point<float> HandPaths::middleTip()
{
    return {fingers[1].x, palmTop - fingers[1].length};
}

juce::Path HandPaths::thumbUp()
{
    juce::Path hand;
    hand.addRoundedRectangle(-30.0f, -22.0f, 66.0f, 58.0f, 15.0f);    // curled fingers
    hand.addRoundedRectangle(-27.0f, 26.0f, 40.0f, 36.0f, 7.0f);      // wrist
    hand.addPath(capsule({-12.0f, -10.0f}, {-17.0f, -62.0f}, 19.0f)); // thumb
    return hand;
}

juce::Path HandPaths::fistDetail()
{
    juce::Path lines;
    // Three short strokes at x = -16, 0 and 16, in the gaps between the four fingers' centre
    // lines, from just above the palm top to 16 below it.
    for (const float x : {-16.0f, 0.0f, 16.0f})
    {
        lines.startNewSubPath(x, palmTop - 2.0f);
        lines.lineTo(x, palmTop + 16.0f);
    }
    return lines;
}

juce::Path HandPaths::profile()
{
    juce::Path hand;
    // A closed side-view outline, traced from the wrist end at x = -72 over the thumb and fingers
    // out to the fingertips on the right, then back along the underside.
    hand.startNewSubPath(-72.0f, -14.0f);
    hand.quadraticTo(-50.0f, -17.0f, -34.0f, -20.0f); // back of the hand to the thumb
    hand.quadraticTo(-8.0f, -30.0f, 6.0f, -33.0f);    // the thumb's back
    hand.quadraticTo(16.0f, -33.0f, 12.0f, -25.0f);   // its tip
    hand.quadraticTo(9.0f, -19.0f, 16.0f, -16.0f);    // into the knuckles
    hand.quadraticTo(48.0f, -12.0f, 68.0f, -8.0f);    // the fingers
    hand.quadraticTo(82.0f, -3.0f, 70.0f, 6.0f);      // fingertips
    hand.quadraticTo(44.0f, 9.0f, 16.0f, 11.0f);      // finger pads
    hand.quadraticTo(-18.0f, 24.0f, -46.0f, 19.0f);   // the heel of the hand
    hand.lineTo(-72.0f, 16.0f);
    hand.closeSubPath();
    return hand;
}

juce::Path HandPaths::profileDetail()
{
    // The crease under the thumb.
    juce::Path crease;
    crease.startNewSubPath(10.0f, -20.0f);
    crease.quadraticTo(-6.0f, -14.0f, -26.0f, -14.0f);
    return crease;
}

} // namespace korvana
