#pragma once

namespace Leap
{

/** The values of the built-in gesture recognition that no setting of the tracking
    service gives. Each follows from the hand, the tracker or the motion (see the
    comments); the defaults are the ones in use. The gesture check tool varies
    them, to show how much its results on recordings depend on them. */
struct RecogniserTuning
{
    /** A fingertip within this distance of the palm's centre lies over the palm,
        about half a palm's width: the finger is curled into the hand, its tip
        only follows the hand and it makes no gesture of its own (mm). An
        extended finger's tip, the thumb's included, lies further out. */
    float palmReach = 45.0f;
    /** A stroke keeps to a line while the distance between its ends is at least
        this share of the length the tip travelled: a corner of up to about 50
        degrees in its middle, or an even curve of up to about 90 degrees over its
        whole length. A tip going round a circle bends away from any line. */
    float swipeStraightness = 0.9f;
    /** Below this share of MinVelocity the tip is at rest: a hand held in the air
        drifts and trembles more slowly than that (a tenth of 1000 mm/s). */
    float swipeRest = 0.1f;
    /** A swipe ends where the tip heads off more than 45 degrees from its line
        (the cosine): it no longer moves along the line but across it. */
    float swipeHeading = 0.707f;
    /** A pointable missing from the frames for less than this (seconds) was lost
        by the tracker for a moment (hidden behind the other fingers or moving
        fast) and keeps its gestures; one missing for longer has left. */
    float dropoutGrace = 0.1f;
    /** A tap is a flick: the tip reaches at least this speed along the tap's axis
        on the way (mm/s). Tapping fingers reach several hundred millimetres a
        second, and more at the bottom of a quick downward stroke; a hand that
        sways or drifts, and a finger bending or dipping gently, stay below. */
    float tapFlickSpeed = 400.0f;
    /** A tap springs back about to where it began: at least this share of the
        push. A stroke that merely dips at its end, or comes to rest, does not. */
    float tapReturn = 0.5f;
    /** A tap comes down onto its key: over the last part of the push, this share
        of the tap's history, the tip still goes more along the axis than across
        it. A tip that swings or sweeps across (a wave, the turn of a circle, a
        hand sliding sideways) passes its lowest point moving sideways, its
        height turning smoothly, with no tap in it. */
    float tapLanding = 0.5f;

    /** Largest root mean square distance of a circling tip's path from its
        circle, relative to the radius. Real circles are loose spirals whose
        centre drifts with the hand, so this is generous. */
    float circleResidual = 0.25f;
    /** A finger draws its circle in a plane: the root mean square distance from
        the circle's plane is at most this share of the radius. Real circles stay
        near a tenth, also while the hand drifts a little along the circle's axis;
        a tip swinging round in space bends well out of any plane. */
    float circleFlatness = 0.12f;
    /** A finger or a hand drawing circles goes round about one to three times a
        second (turns/s, over the first MinArc of the circle); an arc swept faster
        is the tip whipping through the turn at the end of a quick stroke, the
        hand flicking or rolling over, or tracker jitter looping round a tip. */
    float circleTurnRate = 3.0f;
    /** A finger drawing a circle goes round at a fairly even pace: nowhere along
        the arc (over a few frames) is the tip faster than this many times its
        mean speed over the arc. A hand slowing to half its pace and speeding up
        again stays below twice the mean; a tip whipping through the turn of a
        quick stroke, or resting for most of the arc and then flicking round (a
        finger spreading and closing, a hand flicking over), goes well beyond. */
    float circleEvenness = 3.0f;

    /** Names and places of the values, for tools. */
    struct Field
    {
        const char* name;
        float RecogniserTuning::*value;
    };
    static const Field fields[];
    static const int fieldCount;
};

} // namespace Leap
