/*
 * Assembles frame records step by step for frames made in code. A single mutable FrameData holds
 * everything. Hand and finger calls append records and remember the index of the one added last,
 * and the setter macros change that record. Building copies the records into a new shared frame
 * and clears only the gestures, so hands and fingers carry over and can be moved between builds to
 * form a sequence of frames.
 */
#include "tracking/leap/FrameBuilder.h"

#include "tracking/leap/Gesture.h"

namespace Leap
{

FrameBuilder::FrameBuilder(std::int64_t timestampMicros, std::int64_t frameId)
    : data(std::make_shared<FrameData>())
{
    // hasGestures true marks the gestures added here as given rather than left for recognition,
    // and timeVisibleKnown true keeps the time-visible values as they are set; the frame rate is a
    // fixed 110.
    data->timestamp = timestampMicros;
    data->id = frameId;
    data->hasGestures = true;
    data->timeVisibleKnown = true;
    data->currentFramesPerSecond = 110.0f;
}

FrameBuilder& FrameBuilder::at(std::int64_t timestampMicros)
{
    data->timestamp = timestampMicros;
    return *this;
}

FrameBuilder& FrameBuilder::after(std::int64_t micros)
{
    // The id rises by one with each step, so consecutive builds are distinct frames: from the
    // defaults, after(10000) gives timestamp 1010000 and id 2.
    data->timestamp += micros;
    ++data->id;
    return *this;
}

FrameBuilder& FrameBuilder::id(std::int64_t frameId)
{
    data->id = frameId;
    return *this;
}

FrameData::HandRecord* FrameBuilder::lastHand()
{
    // The index is checked against the current size because removals shrink the list; -1 means no
    // hand has been added yet.
    if (lastHandIndex < 0 || static_cast<std::size_t>(lastHandIndex) >= data->hands.size())
        return nullptr;
    return &data->hands[static_cast<std::size_t>(lastHandIndex)];
}

FrameData::PointableRecord* FrameBuilder::lastPointable()
{
    if (lastPointableIndex < 0 ||
        static_cast<std::size_t>(lastPointableIndex) >= data->pointables.size())
        return nullptr;
    return &data->pointables[static_cast<std::size_t>(lastPointableIndex)];
}

FrameBuilder& FrameBuilder::hand(std::int32_t handId, Vector palmPosition)
{
    // add returns null once the list already holds maxHands records; the call then changes
    // nothing, and the setters keep targeting the previous last hand.
    auto* h = data->hands.add();
    if (h == nullptr)
        return *this;
    h->id = handId;
    h->isLeft = false;
    h->palmPosition = palmPosition;
    h->stabilizedPalmPosition = palmPosition;
    h->hasStabilizedPosition = true;
    h->direction = {0.0f, 0.0f, -1.0f};
    h->palmNormal = {0.0f, -1.0f, 0.0f};
    h->timeVisible = 1.0f;
    h->confidence = 1.0f;
    h->hasConfidence = true;
    h->sphereRadius = 80.0f;
    // From here on, the setter calls change this hand.
    lastHandIndex = static_cast<int>(data->hands.size()) - 1;
    return *this;
}

// Each setter changes the hand added last, or does nothing when there is none, and returns the
// builder so calls can be chained.
#define KORVANA_HAND_SETTER(name, statement)                                                       \
    FrameBuilder& FrameBuilder::name                                                               \
    {                                                                                              \
        if (auto* h = lastHand())                                                                  \
        {                                                                                          \
            statement;                                                                             \
        }                                                                                          \
        return *this;                                                                              \
    }

KORVANA_HAND_SETTER(left(), h->isLeft = true)
KORVANA_HAND_SETTER(right(), h->isLeft = false)
KORVANA_HAND_SETTER(palm(Vector p), h->palmPosition = p; h->stabilizedPalmPosition = p)
KORVANA_HAND_SETTER(stabilizedPalm(Vector p), h->stabilizedPalmPosition = p)
KORVANA_HAND_SETTER(direction(Vector d), h->direction = d)
KORVANA_HAND_SETTER(normal(Vector n), h->palmNormal = n)
KORVANA_HAND_SETTER(velocity(Vector v), h->palmVelocity = v; h->hasPalmVelocity = true)
KORVANA_HAND_SETTER(handVisibleFor(float seconds), h->timeVisible = seconds)
#undef KORVANA_HAND_SETTER

FrameBuilder& FrameBuilder::moveHand(std::int32_t handId, Vector delta)
{
    // Every hand with this id moves, and so does every pointable whose handId matches, including
    // fingers placed with an absolute tip.
    for (auto& h : data->hands)
        if (h.id == handId)
        {
            h.palmPosition += delta;
            h.stabilizedPalmPosition += delta;
        }
    for (auto& p : data->pointables)
        if (p.handId == handId)
        {
            p.tipPosition += delta;
            p.stabilizedTipPosition += delta;
        }
    return *this;
}

FrameBuilder& FrameBuilder::removeHand(std::int32_t handId)
{
    // The records are copied so that the lists can be cleared and refilled with only the kept
    // entries, in their original order.
    FrameData copy = *data;
    data->hands.clear();
    data->pointables.clear();
    for (const auto& h : copy.hands)
        if (h.id != handId)
            data->hands.push_back(h);
    for (const auto& p : copy.pointables)
        if (p.handId != handId)
            data->pointables.push_back(p);
    // After removal, the last remaining hand and pointable become the targets of the setters, or
    // none when a list is empty.
    lastHandIndex = static_cast<int>(data->hands.size()) - 1;
    lastPointableIndex = static_cast<int>(data->pointables.size()) - 1;
    return *this;
}

FrameBuilder& FrameBuilder::finger(std::int32_t pointableId, Vector tipPosition)
{
    // The hand is looked up before the pointable is appended; with no hand, the finger gets handId
    // -1.
    const auto* h = lastHand();
    auto* p = data->pointables.add();
    if (p == nullptr)
        return *this;
    p->id = pointableId;
    p->handId = h != nullptr ? h->id : -1;
    p->tipPosition = tipPosition;
    p->stabilizedTipPosition = tipPosition;
    p->hasStabilizedPosition = true;
    p->direction = {0.0f, 0.0f, -1.0f};
    // Same defaults as the fingers made by fingers(); hasExtended is set so the extended flag
    // counts as given.
    p->length = 60.0f;
    p->width = 18.0f;
    p->timeVisible = 1.0f;
    p->extended = true;
    p->hasExtended = true;
    lastPointableIndex = static_cast<int>(data->pointables.size()) - 1;
    return *this;
}

FrameBuilder& FrameBuilder::fingers(int count)
{
    const auto* h = lastHand();
    if (h == nullptr)
        return *this;
    const std::int32_t handId = h->id;
    const Vector palmPosition = h->palmPosition;
    for (int i = 0; i < count; ++i)
    {
        // Tips are centred on the palm. For count 3 the x offsets are -20, 0 and 20 mm, and for
        // hand 7 the ids are 70, 71 and 72. A count of 0 or less adds nothing.
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 20.0f;
        finger(handId * 10 + i, palmPosition + Vector{x, 0.0f, -70.0f});
    }
    return *this;
}

// Same pattern as the hand setters, applied to the pointable added last; folded clears extended
// but leaves hasExtended as finger set it.
#define KORVANA_POINTABLE_SETTER(name, statement)                                                  \
    FrameBuilder& FrameBuilder::name                                                               \
    {                                                                                              \
        if (auto* p = lastPointable())                                                             \
        {                                                                                          \
            statement;                                                                             \
        }                                                                                          \
        return *this;                                                                              \
    }

KORVANA_POINTABLE_SETTER(tip(Vector t), p->tipPosition = t; p->stabilizedTipPosition = t)
KORVANA_POINTABLE_SETTER(stabilizedTip(Vector t), p->stabilizedTipPosition = t)
KORVANA_POINTABLE_SETTER(pointing(Vector d), p->direction = d)
KORVANA_POINTABLE_SETTER(tipVelocity(Vector v), p->tipVelocity = v; p->hasTipVelocity = true)
KORVANA_POINTABLE_SETTER(length(float millimetres), p->length = millimetres)
KORVANA_POINTABLE_SETTER(visibleFor(float seconds), p->timeVisible = seconds)
KORVANA_POINTABLE_SETTER(folded(), p->extended = false)
KORVANA_POINTABLE_SETTER(tool(), p->tool = true)
#undef KORVANA_POINTABLE_SETTER

FrameBuilder& FrameBuilder::movePointable(std::int32_t pointableId, Vector delta)
{
    // Every pointable with this id moves, its tip and stabilised tip alike.
    for (auto& p : data->pointables)
        if (p.id == pointableId)
        {
            p.tipPosition += delta;
            p.stabilizedTipPosition += delta;
        }
    return *this;
}

FrameBuilder& FrameBuilder::removePointable(std::int32_t pointableId)
{
    // Same copy-and-refill as removeHand; the last-hand index is left unchanged.
    FrameData copy = *data;
    data->pointables.clear();
    for (const auto& p : copy.pointables)
        if (p.id != pointableId)
            data->pointables.push_back(p);
    lastPointableIndex = static_cast<int>(data->pointables.size()) - 1;
    return *this;
}

FrameBuilder& FrameBuilder::addGesture(std::int32_t gestureId, int type, int state,
                                       std::int32_t handId, std::int32_t pointableId)
{
    // Once maxGestures gestures are held, add returns null and no gesture is added.
    auto* g = data->gestures.add();
    if (g == nullptr)
        return *this;
    g->id = gestureId;
    g->type = type;
    g->state = state;
    // Only one hand id is recorded; a negative pointableId records none.
    g->handIds.push_back(handId);
    if (pointableId >= 0)
        g->pointableIds.push_back(pointableId);
    return *this;
}

FrameBuilder& FrameBuilder::swipe(std::int32_t gestureId, int state, std::int32_t handId,
                                  Vector swipeDirection, std::int32_t pointableId)
{
    // The direction is then written on the last gesture in the list.
    addGesture(gestureId, Gesture::TYPE_SWIPE, state, handId, pointableId);
    if (!data->gestures.empty())
        data->gestures[data->gestures.size() - 1].direction = swipeDirection;
    return *this;
}

FrameBuilder& FrameBuilder::circle(std::int32_t gestureId, int state, std::int32_t handId,
                                   Vector circleNormal, float progress, std::int32_t pointableId)
{
    addGesture(gestureId, Gesture::TYPE_CIRCLE, state, handId, pointableId);
    if (!data->gestures.empty())
    {
        auto& g = data->gestures[data->gestures.size() - 1];
        g.normal = circleNormal;
        g.progress = progress;
    }
    return *this;
}

FrameBuilder& FrameBuilder::keyTap(std::int32_t gestureId, std::int32_t handId,
                                   std::int32_t pointableId)
{
    // Taps are always recorded as stopped, with progress 1.
    addGesture(gestureId, Gesture::TYPE_KEY_TAP, Gesture::STATE_STOP, handId, pointableId);
    if (!data->gestures.empty())
        data->gestures[data->gestures.size() - 1].progress = 1.0f;
    return *this;
}

FrameBuilder& FrameBuilder::screenTap(std::int32_t gestureId, std::int32_t handId,
                                      std::int32_t pointableId)
{
    addGesture(gestureId, Gesture::TYPE_SCREEN_TAP, Gesture::STATE_STOP, handId, pointableId);
    if (!data->gestures.empty())
        data->gestures[data->gestures.size() - 1].progress = 1.0f;
    return *this;
}

FrameBuilder& FrameBuilder::computeTimeVisible(bool compute)
{
    // The flag is inverted: asking to compute means the values set here are not to be kept.
    data->timeVisibleKnown = !compute;
    return *this;
}

std::shared_ptr<FrameData> FrameBuilder::buildRecords()
{
    // The built frame owns a copy, so later builder calls never alter it; only the gestures are
    // cleared, so each one appears in a single frame.
    auto copy = std::make_shared<FrameData>(*data);
    data->gestures.clear();
    return copy;
}

Frame FrameBuilder::build()
{
    return Frame(buildRecords());
}

} // namespace Leap
