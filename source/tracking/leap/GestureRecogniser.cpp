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

namespace
{
/** A key tap is the finger's own push and rebound, at least half of each relative
    to the palm; it springs back the way it went (within 45 degrees), which a tip
    going on round a curve does not; and the tip moves across the finger (within
    45 degrees of square to it), as a finger bending at its knuckle does, not
    along it. */
constexpr TapShape keyTapShape{0.5f, 0.7f, -0.7f, 0.7f};
/** A screen tap may be the whole arm's poke, but it pokes where the finger
    points (within 45 degrees). */
constexpr TapShape screenTapShape{0.0f, -1.0f, 0.7f, 1.0f};
} // namespace

/** What is known about one pointable across frames. */
struct GestureRecogniser::Track
{
    bool used = false;
    bool seen = false;
    std::int32_t pointableId = -1;
    std::int32_t handId = -1;
    std::int64_t now = 0;
    SwipeDetector swipe;
    CircleDetector circle;
    TapDetector keyTap{{0.0f, -1.0f, 0.0f}, keyTapShape};
    TapDetector screenTap{{0.0f, 0.0f, -1.0f}, screenTapShape};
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
    std::array<Track, FrameData::maxPointables> tracks;
};

GestureRecogniser::GestureRecogniser(Config c)
    : config(std::move(c))
    , storage(std::make_unique<Storage>())
{
}

GestureRecogniser::~GestureRecogniser() = default;

std::int32_t GestureRecogniser::newGestureId() noexcept
{
    // Ids stay positive, also after a very long session.
    const std::int32_t id = nextGestureId;
    nextGestureId = nextGestureId == INT32_MAX ? 1 : nextGestureId + 1;
    return id;
}

void GestureRecogniser::reset()
{
    for (auto& track : storage->tracks)
        track.reset();
}

GestureRecogniser::Track* GestureRecogniser::trackFor(std::int32_t pointableId)
{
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
    auto* g = frame.gestures.add();
    if (g == nullptr)
        return nullptr;
    g->id = id;
    g->type = type;
    g->state = state;
    g->duration = elapsed(startTime, frame.timestamp);
    g->handIds.push_back(track.handId);
    g->pointableIds.push_back(track.pointableId);
    return g;
}

void GestureRecogniser::process(FrameData& frame)
{
    for (auto& track : storage->tracks)
        track.seen = false;

    // Circles first: a hand that circles does not swipe with any finger.
    FixedList<std::int32_t, FrameData::maxHands> circlingHands;
    std::array<Track*, FrameData::maxPointables> tracks{};
    for (std::size_t i = 0; i < frame.pointables.size(); ++i)
    {
        const auto& pointable = frame.pointables[i];
        Track* track = tracks[i] = trackFor(pointable.id);
        if (track == nullptr)
            continue;
        track->seen = true;
        track->handId = pointable.handId;
        if (!pointable.tipPosition.isValid())
            continue;
        recogniseCircle(frame, *track, pointable);
        if (track->circle.isActive() && !circlingHands.contains(pointable.handId))
            circlingHands.push_back(pointable.handId);
    }
    for (std::size_t i = 0; i < frame.pointables.size(); ++i)
    {
        const auto& pointable = frame.pointables[i];
        if (tracks[i] != nullptr && pointable.tipPosition.isValid())
            recogniseStrokes(frame, *tracks[i], pointable,
                             circlingHands.contains(pointable.handId));
    }

    // A pointable that left the view ends its gestures.
    for (auto& track : storage->tracks)
        if (track.used && !track.seen)
        {
            finish(frame, track);
            track.reset();
        }
}

namespace
{
/** Whether a pointable may start a gesture: it is extended (when the source says),
    and its hand is tracked with some confidence (when the source says). Below
    that the tracker is guessing where the fingers are. */
bool mayStart(const FrameData::PointableRecord& pointable, const FrameData::HandRecord* hand)
{
    constexpr float minConfidence = 0.35f;
    if (pointable.hasExtended && !pointable.extended)
        return false;
    return hand == nullptr || !hand->hasConfidence || hand->confidence >= minConfidence;
}
} // namespace

void GestureRecogniser::recogniseCircle(FrameData& frame, Track& track,
                                        const FrameData::PointableRecord& pointable)
{
    using CirclePhase = CircleDetector::Phase;
    CircleDetector::Sample sample;
    sample.time = frame.timestamp;
    sample.tip = pointable.tipPosition;
    sample.extended = !pointable.hasExtended || pointable.extended;
    const auto* hand = frame.findHand(pointable.handId);
    sample.mayStart = mayStart(pointable, hand);
    if (hand != nullptr)
    {
        sample.handNormal = hand->palmNormal;
        sample.handDirection = hand->direction;
    }
    const auto circlePhase = track.circle.step(sample, config.value(Config::CircleMinRadius),
                                               config.value(Config::CircleMinArc));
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
        if (circlePhase == CirclePhase::stop)
            track.circleId = -1;
    }
}

void GestureRecogniser::recogniseStrokes(FrameData& frame, Track& track,
                                         const FrameData::PointableRecord& pointable,
                                         bool handCircling)
{
    const std::int64_t now = frame.timestamp;
    const Vector tip = pointable.tipPosition;
    const auto* hand = frame.findHand(pointable.handId);

    using Phase = SwipeDetector::Phase;
    SwipeDetector::Sample sample;
    sample.time = now;
    sample.tip = tip;
    sample.velocity = pointable.tipVelocity;
    sample.mayStart = mayStart(pointable, hand);
    sample.handCircling = handCircling;
    const auto swipePhase = track.swipe.step(sample, config.value(Config::SwipeMinLength),
                                             config.value(Config::SwipeMinVelocity));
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

    const Vector palm = hand != nullptr && hand->palmPosition.isValid() ? hand->palmPosition : tip;
    // A finger that is swiping or circling is not tapping, though it may tap as
    // its swipe ends. A curled finger's tip only follows the hand, and nor does
    // a finger of a hand the tracker is unsure of tap.
    const bool inStroke =
        track.swipe.isActive() || track.circle.isActive() || !mayStart(pointable, hand);
    TapDetector::Sample tapSample;
    tapSample.time = now;
    tapSample.tip = tip;
    tapSample.palm = palm;
    tapSample.pointing = pointable.direction;
    const auto tap = [&](TapDetector& detector, int type, Config::Key velocity, Config::Key history,
                         Config::Key distance)
    {
        if (!detector.step(tapSample, config.value(velocity), config.value(history),
                           config.value(distance)) ||
            !enabled(type) || inStroke)
            return;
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
