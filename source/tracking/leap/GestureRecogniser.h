#pragma once

#include "tracking/leap/Config.h"
#include "tracking/leap/FrameData.h"

#include <memory>

namespace Leap
{

/** Recognises swipes, circles, key taps and screen taps from the pointables of a
    stream of frames, for sources that deliver no gestures of their own. Works
    per pointable, as the tracking service does: each finger can make its own
    swipe or circle, ids stay stable over a gesture's frames, states run start,
    update, stop, and taps appear once in state stop. Thresholds come from the
    Config values. Allocates nothing per frame. */
class GestureRecogniser
{
public:
    explicit GestureRecogniser(Config config = {});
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
    void recogniseCircle(FrameData& frame, Track& track,
                         const FrameData::PointableRecord& pointable);
    void recogniseStrokes(FrameData& frame, Track& track,
                          const FrameData::PointableRecord& pointable, bool handCircling);
    void finish(FrameData& frame, Track& track);
    FrameData::GestureRecord* emit(FrameData& frame, const Track& track, std::int32_t id, int type,
                                   int state, std::int64_t startTime);
    std::int32_t newGestureId() noexcept;
    bool enabled(int type) const noexcept { return (enabledMask & (1u << type)) != 0; }

    Config config;
    unsigned enabledMask = ~0u;
    std::int32_t nextGestureId = 1;
    std::unique_ptr<Storage> storage;
};

} // namespace Leap
