/*
 * Recognises swipes, circles, key taps and screen taps from pointable tip positions, one frame at
 * a time. Each pointable id gets a Track from a fixed pool that holds its detectors and the ids of
 * any swipe or circle in progress. process() feeds each pointable's tip to its track's detectors
 * and appends gesture records to the frame. Tracks whose pointable stays away past the dropout
 * grace, or whose last sighting is later than the current frame, get stop records for what they
 * had in progress and are freed. One counter hands out ids for all gesture types.
 */
#include "tracking/leap/GestureRecogniser.h"

#include "tracking/leap/CircleDetector.h"
#include "tracking/leap/Elapsed.h"
#include "tracking/leap/FrameTime.h"
#include "tracking/leap/Gesture.h"
#include "tracking/leap/SwipeDetector.h"
#include "tracking/leap/TapDetector.h"

#include <array>
#include <cstdint>

namespace Leap
{

/** What is known about one pointable across frames. */
struct GestureRecogniser::Track
{
    // used means the track belongs to pointableId; seen means its pointable is in the current
    // frame, and process() clears it at the start of each frame.
    bool used = false;
    bool seen = false;
    /** When the pointable was last in a frame. */
    std::int64_t lastSeen = 0;
    std::int32_t pointableId = -1;
    std::int32_t handId = -1;
    SwipeDetector swipe;
    CircleDetector circle;
    // These are the directions each tap detector watches: (0, -1, 0) for key taps, which take the
    // down-velocity setting, and (0, 0, -1) for screen taps, which take the forward one.
    TapDetector keyTap{{0.0f, -1.0f, 0.0f}};
    TapDetector screenTap{{0.0f, 0.0f, -1.0f}};
    // These stay -1 while no gesture of that kind is in progress, and also when one started while
    // its type was disabled; the detectors run either way.
    std::int32_t swipeId = -1;
    std::int32_t circleId = -1;

    void reset() noexcept
    {
        used = seen = false;
        pointableId = handId = swipeId = circleId = -1;
        swipe.reset();
        circle.reset();
        keyTap.reset();
        screenTap.reset();
    }
};

struct GestureRecogniser::Storage
{
    // The pool has one track per pointable a frame can hold, but tracks still within their dropout
    // grace keep their slots, so trackFor() can run out.
    std::array<Track, FrameData::maxPointables> tracks;
};

GestureRecogniser::GestureRecogniser(Config c, Tuning t)
    : config(std::move(c))
    , tuning(t)
    , storage(std::make_unique<Storage>())
{
}

GestureRecogniser::~GestureRecogniser() = default;

std::int32_t GestureRecogniser::newGestureId() noexcept
{
    // Ids stay positive, also after a very long session.
    const std::int32_t id = nextGestureId;
    // After 2147483647 the next id is 1, so 0 and the -1 used for "none" are never handed out.
    nextGestureId = nextGestureId == INT32_MAX ? 1 : nextGestureId + 1;
    return id;
}

void GestureRecogniser::reset()
{
    // Only the tracks are cleared, so gestures in progress end without stop records, and
    // nextGestureId keeps counting on from where it was.
    for (auto& track : storage->tracks)
        track.reset();
}

GestureRecogniser::Track* GestureRecogniser::trackFor(std::int32_t pointableId)
{
    // The first free slot is remembered while searching, so a pointable seen before keeps its own
    // track and a new one claims the lowest free slot; null when every slot is used, and process()
    // then skips that pointable.
    Track* freeTrack = nullptr;
    for (auto& track : storage->tracks)
    {
        if (track.used && track.pointableId == pointableId)
            return &track;
        if (!track.used && freeTrack == nullptr)
            freeTrack = &track;
    }
    if (freeTrack != nullptr)
    {
        freeTrack->reset();
        freeTrack->used = true;
        freeTrack->pointableId = pointableId;
    }
    return freeTrack;
}

FrameData::GestureRecord* GestureRecogniser::emit(FrameData& frame, const Track& track,
                                                  std::int32_t id, int type, int state,
                                                  std::int64_t startTime)
{
    // add() gives null when the frame's gesture list is full. The record is then lost for this
    // frame, but the caller's swipe or circle id stays in progress.
    auto* g = frame.gestures.add();
    if (g == nullptr)
        return nullptr;
    g->id = id;
    g->type = type;
    g->state = state;
    // The duration is the time from startTime to this frame, worked out by elapsed(), which
    // saturates instead of overflowing.
    g->duration = elapsed(startTime, frame.timestamp);
    // Built-in gestures name exactly one hand and one pointable, those of the track. The hand id
    // may be -1 when the pointable has no hand.
    g->handIds.push_back(track.handId);
    g->pointableIds.push_back(track.pointableId);
    return g;
}

void GestureRecogniser::process(FrameData& frame)
{
    for (auto& track : storage->tracks)
        track.seen = false;

    for (const auto& pointable : frame.pointables)
    {
        Track* track = trackFor(pointable.id);
        if (track == nullptr)
            continue;
        track->seen = true;
        // lastSeen and handId are updated before the tip check, so a pointable with an invalid tip
        // keeps its track alive without feeding the detectors.
        track->lastSeen = frame.timestamp;
        track->handId = pointable.handId;
        if (!pointable.tipPosition.isValid())
            continue;
        const bool curled = isCurled(pointable, frame.findHand(pointable.handId));
        recogniseCircle(frame, *track, pointable, curled);
        recogniseStrokes(frame, *track, pointable, curled);
    }

    // A pointable that left the view ends its gestures. Trackers lose a finger
    // for a frame or a few now and then (hidden by the others, or moving fast)
    // and find it again under the same id: that is no end. A clock that went
    // back belongs to another session, which none of the old ids outlive.
    const auto grace = static_cast<std::int64_t>(tuning.dropoutGrace * 1.0e6f);
    // The grace is dropoutGrace in microseconds. With 0.1, a pointable last seen at 1000000 and
    // missing at 1100000 is finished, while at 1050000 it is kept. A timestamp earlier than
    // lastSeen finishes it at once.
    for (auto& track : storage->tracks)
        if (track.used && !track.seen &&
            (frame.timestamp < track.lastSeen || elapsed(track.lastSeen, frame.timestamp) >= grace))
        {
            // finish() runs before reset() because it reads the track's gesture ids and detectors.
            finish(frame, track);
            track.reset();
        }
}

bool GestureRecogniser::isCurled(const FrameData::PointableRecord& pointable,
                                 const FrameData::HandRecord* hand) const noexcept
{
    // A pointable without a hand, or whose hand has no valid palm position, never counts as
    // curled.
    if (hand == nullptr || !hand->palmPosition.isValid())
        return false;
    return pointable.tipPosition.distanceTo(hand->palmPosition) < tuning.palmReach;
}

void GestureRecogniser::recogniseCircle(FrameData& frame, Track& track,
                                        const FrameData::PointableRecord& pointable, bool curled)
{
    using CirclePhase = CircleDetector::Phase;
    CircleDetector::Sample sample;
    sample.time = frame.timestamp;
    sample.tip = pointable.tipPosition;
    // A curled finger may not start a circle, and counts as not extended for a circle already
    // running.
    sample.mayStart = !curled;
    sample.extended = !curled;
    const auto circlePhase = track.circle.step(sample, config.value(Config::CircleMinRadius),
                                               config.value(Config::CircleMinArc), tuning);
    // When circles are disabled at the start, no id is taken, so the later phases of that circle
    // add no records.
    if (circlePhase == CirclePhase::start && enabled(Gesture::TYPE_CIRCLE))
        track.circleId = newGestureId();
    if (circlePhase != CirclePhase::none && track.circleId >= 0)
    {
        const int state = circlePhase == CirclePhase::start    ? Gesture::STATE_START
                          : circlePhase == CirclePhase::update ? Gesture::STATE_UPDATE
                                                               : Gesture::STATE_STOP;
        if (auto* g = emit(frame, track, track.circleId, Gesture::TYPE_CIRCLE, state,
                           track.circle.startTime()))
        {
            g->normal = track.circle.normal();
            g->center = track.circle.center();
            g->radius = track.circle.radius();
            g->progress = track.circle.progress();
        }
        // Clearing the id lets the next start take a new one.
        if (circlePhase == CirclePhase::stop)
            track.circleId = -1;
    }
}

void GestureRecogniser::recogniseStrokes(FrameData& frame, Track& track,
                                         const FrameData::PointableRecord& pointable, bool curled)
{
    const std::int64_t now = frame.timestamp;
    const Vector tip = pointable.tipPosition;

    using Phase = SwipeDetector::Phase;
    SwipeDetector::Sample sample;
    sample.time = now;
    sample.tip = tip;
    sample.mayStart = !curled;
    const auto swipePhase = track.swipe.step(sample, config.value(Config::SwipeMinLength),
                                             config.value(Config::SwipeMinVelocity), tuning);
    // Swipes follow the circle's pattern: an id only at a start while the type is enabled, and
    // records only while that id holds.
    if (swipePhase == Phase::start && enabled(Gesture::TYPE_SWIPE))
        track.swipeId = newGestureId();
    if (swipePhase != Phase::none && track.swipeId >= 0)
    {
        const int state = swipePhase == Phase::start    ? Gesture::STATE_START
                          : swipePhase == Phase::update ? Gesture::STATE_UPDATE
                                                        : Gesture::STATE_STOP;
        if (auto* g = emit(frame, track, track.swipeId, Gesture::TYPE_SWIPE, state,
                           track.swipe.startTime()))
        {
            g->direction = track.swipe.direction();
            g->position = track.swipe.currentPosition();
            g->startPosition = track.swipe.startPosition();
            g->speed = track.swipe.speed();
        }
        if (swipePhase == Phase::stop)
            track.swipeId = -1;
    }

    // A finger the tracker sees bent moves its tip down and in as it curls into
    // the hand, and back as it opens: that is the hand closing, not a tap.
    const bool bending = pointable.hasExtended && !pointable.extended;
    TapDetector::Sample tapSample;
    tapSample.time = now;
    tapSample.tip = tip;
    const auto tap = [&](TapDetector& detector, int type, Config::Key velocity, Config::Key history,
                         Config::Key distance)
    {
        // The detector steps on every frame even when the type is disabled or the finger is curled
        // or bending, so its history stays current; only the record is held back.
        if (!detector.step(tapSample, config.value(velocity), config.value(history),
                           config.value(distance), tuning) ||
            !enabled(type) || curled || bending)
            return;
        // Each tap gets a new id and a single stop record. Its start is now minus the detector's
        // duration, clamped by add(), so the record's duration is the tap's own length.
        if (auto* g = emit(frame, track, newGestureId(), type, Gesture::STATE_STOP,
                           FrameTime::add(now, -detector.duration())))
        {
            g->position = detector.position();
            g->direction = detector.direction();
            g->progress = 1.0f;
        }
    };
    tap(track.keyTap, Gesture::TYPE_KEY_TAP, Config::KeyTapMinDownVelocity,
        Config::KeyTapHistorySeconds, Config::KeyTapMinDistance);
    tap(track.screenTap, Gesture::TYPE_SCREEN_TAP, Config::ScreenTapMinForwardVelocity,
        Config::ScreenTapHistorySeconds, Config::ScreenTapMinDistance);
}

// A pointable that vanished ends its swipe and circle in progress with stop records; taps need
// none since each is reported whole. These records name a pointable this frame lacks, which
// Gesture::pointables() then leaves out.
void GestureRecogniser::finish(FrameData& frame, Track& track)
{
    if (track.swipeId >= 0)
        if (auto* g = emit(frame, track, track.swipeId, Gesture::TYPE_SWIPE, Gesture::STATE_STOP,
                           track.swipe.startTime()))
        {
            g->direction = track.swipe.direction();
            g->position = track.swipe.currentPosition();
            g->startPosition = track.swipe.startPosition();
        }
    if (track.circleId >= 0)
        if (auto* g = emit(frame, track, track.circleId, Gesture::TYPE_CIRCLE, Gesture::STATE_STOP,
                           track.circle.startTime()))
        {
            g->normal = track.circle.normal();
            g->center = track.circle.center();
            g->radius = track.circle.radius();
            g->progress = track.circle.progress();
        }
}

} // namespace Leap
