#pragma once

#include "tracking/leap/Frame.h"

#include <memory>

namespace Leap
{

/** Builds frames in code, mostly for tests:

        FrameBuilder b;
        b.at(1000000).hand(7, {0, 200, 0}).fingers(3);
        Frame first = b.build();
        Frame second = b.after(10000).moveHand(7, {25, 0, 0}).build();

    A new hand is a right hand, flat, fingers toward the screen (direction
    (0, 0, -1), palm normal (0, -1, 0)), visible for a second. Fingers are
    extended, 60 mm long, visible for a second, their tips 70 mm in front of the
    palm. Calls that set hand or finger values apply to the hand or finger added
    last. Built frames keep their time-visible values unless computeTimeVisible()
    asks the controller to work them out from when ids were first seen. */
class FrameBuilder
{
public:
    explicit FrameBuilder(std::int64_t timestampMicros = 1000000, std::int64_t frameId = 1);

    FrameBuilder& at(std::int64_t timestampMicros);
    /** Advances the timestamp by this many microseconds and the frame id by one. */
    FrameBuilder& after(std::int64_t micros);
    FrameBuilder& id(std::int64_t frameId);

    FrameBuilder& hand(std::int32_t handId, Vector palm);
    FrameBuilder& left();
    FrameBuilder& right();
    FrameBuilder& palm(Vector position);
    FrameBuilder& stabilizedPalm(Vector position);
    FrameBuilder& direction(Vector handDirection);
    FrameBuilder& normal(Vector palmNormal);
    FrameBuilder& velocity(Vector palmVelocity);
    FrameBuilder& handVisibleFor(float seconds);
    /** Moves a hand and all its pointables by delta (its stabilised values too). */
    FrameBuilder& moveHand(std::int32_t handId, Vector delta);
    FrameBuilder& removeHand(std::int32_t handId);

    /** Adds a finger to the last hand, its tip at an absolute position. */
    FrameBuilder& finger(std::int32_t pointableId, Vector tip);
    /** Adds count fingers to the last hand (ids hand id x 10 + 0, 1, ...), spread
        20 mm apart in x, tips 70 mm in front of the palm. */
    FrameBuilder& fingers(int count);
    FrameBuilder& tip(Vector position);
    FrameBuilder& stabilizedTip(Vector position);
    FrameBuilder& pointing(Vector fingerDirection);
    FrameBuilder& tipVelocity(Vector velocity);
    FrameBuilder& length(float millimetres);
    FrameBuilder& visibleFor(float seconds);
    FrameBuilder& folded();
    FrameBuilder& tool();
    FrameBuilder& movePointable(std::int32_t pointableId, Vector delta);
    FrameBuilder& removePointable(std::int32_t pointableId);

    /** Gestures of the next frame built (cleared after each build). */
    FrameBuilder& swipe(std::int32_t gestureId, int state, std::int32_t handId,
                        Vector swipeDirection, std::int32_t pointableId = -1);
    FrameBuilder& circle(std::int32_t gestureId, int state, std::int32_t handId,
                         Vector circleNormal, float progress, std::int32_t pointableId = -1);
    FrameBuilder& keyTap(std::int32_t gestureId, std::int32_t handId,
                         std::int32_t pointableId = -1);
    FrameBuilder& screenTap(std::int32_t gestureId, std::int32_t handId,
                            std::int32_t pointableId = -1);

    /** Lets the controller compute time visible instead of keeping the values set here. */
    FrameBuilder& computeTimeVisible(bool compute = true);

    /** The frame as it stands; its gestures are then cleared. */
    Frame build();
    std::shared_ptr<FrameData> buildRecords();

    /** The records being built. */
    FrameData& records() noexcept { return *data; }

private:
    FrameData::HandRecord* lastHand();
    FrameData::PointableRecord* lastPointable();
    FrameBuilder& addGesture(std::int32_t gestureId, int type, int state, std::int32_t handId,
                             std::int32_t pointableId);

    std::shared_ptr<FrameData> data;
    int lastHandIndex = -1;
    int lastPointableIndex = -1;
};

} // namespace Leap
