#pragma once

#include "tracking/leap/Config.h"
#include "tracking/leap/FrameData.h"
#include "tracking/leap/RecogniserTuning.h"

#include <memory>

namespace Leap
{

/** Recognises swipes, circles, key taps and screen taps from the pointables of a
    stream of frames, for sources that deliver no gestures of their own. Works
    per pointable, as the tracking service does: each finger makes its own swipe,
    circle or tap, so one stroke of the hand is a swipe on each finger that went
    far and fast enough, and a tap at the bottom of a downward stroke comes on
    each finger that turned back quickly; ids stay stable over a gesture's
    frames, states run start, update, stop, and taps appear once in state stop.
    Thresholds come from the Config values, the rest from the hand's geometry
    (RecogniserTuning).

    Reads only what every tracking service sends: tip positions, hand and
    pointable ids, whether a finger is extended (when given), the palm's position
    and the frame times; speeds come from successive positions. Allocates
    nothing per frame. */
class GestureRecogniser
{
public:
    using Tuning = RecogniserTuning;

    explicit GestureRecogniser(Config config = {}, Tuning tuning = {});
    ~GestureRecogniser();

    /** Which gesture types to report (bit 1 << Gesture::Type); all by default. */
    void setEnabledTypes(unsigned typeMask) noexcept { enabledMask = typeMask; }

    /** Appends the gestures of this frame to frame.gestures. */
    void process(FrameData& frame);
    /** Forgets every track and gesture in progress. */
    void reset();

private:
    struct Track;
    struct Storage;

    Track* trackFor(std::int32_t pointableId);
    /** The finger's tip lies over the palm (RecogniserTuning::palmReach). */
    bool isCurled(const FrameData::PointableRecord& pointable,
                  const FrameData::HandRecord* hand) const noexcept;
    void recogniseCircle(FrameData& frame, Track& track,
                         const FrameData::PointableRecord& pointable, bool curled);
    void recogniseStrokes(FrameData& frame, Track& track,
                          const FrameData::PointableRecord& pointable, bool curled);
    void finish(FrameData& frame, Track& track);
    FrameData::GestureRecord* emit(FrameData& frame, const Track& track, std::int32_t id, int type,
                                   int state, std::int64_t startTime);
    std::int32_t newGestureId() noexcept;
    bool enabled(int type) const noexcept { return (enabledMask & (1u << type)) != 0; }

    Config config;
    Tuning tuning;
    unsigned enabledMask = ~0u;
    std::int32_t nextGestureId = 1;
    std::unique_ptr<Storage> storage;
};

} // namespace Leap
