#pragma once

#include "tracking/leap/FixedList.h"
#include "tracking/leap/Vector.h"

#include <cstdint>

namespace Leap
{

/** The plain records of one tracking frame. A frame source fills one of these;
    once the controller publishes it, it is shared and never changed again, so
    every Frame, Hand, Pointable and Gesture handed out stays valid as long as
    anyone keeps it. */
struct FrameData
{
    static constexpr std::size_t maxHands = 8;
    static constexpr std::size_t maxPointables = 40;
    static constexpr std::size_t maxGestures = 32;
    static constexpr std::size_t maxGestureHands = 2;
    static constexpr std::size_t maxGesturePointables = 5;

    struct HandRecord
    {
        std::int32_t id = -1;
        bool isLeft = false;
        Vector palmPosition;
        Vector stabilizedPalmPosition;
        Vector palmNormal;
        Vector direction;
        Vector palmVelocity;
        Vector sphereCenter;
        float sphereRadius = 0.0f;
        float timeVisible = 0.0f;
        float confidence = 0.0f;
        float grabStrength = 0.0f;
        float pinchStrength = 0.0f;
        /** Millimetres across the palm; 0 when the source gave none. */
        float palmWidth = 0.0f;
        bool hasStabilizedPosition = false;
        bool hasPalmVelocity = false;
        /** False when the source gave no confidence (the value is then 0). */
        bool hasConfidence = false;
    };

    struct PointableRecord
    {
        std::int32_t id = -1;
        std::int32_t handId = -1;
        Vector tipPosition;
        Vector stabilizedTipPosition;
        Vector direction;
        Vector tipVelocity;
        /** The finger's joints from the knuckle to the last joint before the tip
            (mcp, pip, dip); zero where the source gave none. */
        Vector mcpPosition;
        Vector pipPosition;
        Vector dipPosition;
        float length = 0.0f;
        float width = 0.0f;
        float timeVisible = 0.0f;
        /** 0 thumb, 1 index, 2 middle, 3 ring, 4 little; -1 when not known. */
        std::int8_t fingerType = -1;
        bool extended = true;
        bool tool = false;
        bool hasStabilizedPosition = false;
        bool hasExtended = false;
        bool hasTipVelocity = false;
        /** Bits jointMcp, jointPip and jointDip for the joints the source gave. */
        std::uint8_t joints = 0;

        static constexpr std::uint8_t jointMcp = 1, jointPip = 2, jointDip = 4;
        bool hasAllJoints() const noexcept { return joints == (jointMcp | jointPip | jointDip); }
    };

    struct GestureRecord
    {
        std::int32_t id = -1;
        std::int32_t type = -1;  // Gesture::Type
        std::int32_t state = -1; // Gesture::State
        std::int64_t duration = 0;
        FixedList<std::int32_t, maxGestureHands> handIds;
        FixedList<std::int32_t, maxGesturePointables> pointableIds;
        Vector direction;     // swipe, key tap, screen tap
        Vector position;      // swipe, key tap, screen tap
        Vector startPosition; // swipe
        Vector normal;        // circle
        Vector center;        // circle
        float speed = 0.0f;   // swipe, mm/s
        float radius = 0.0f;  // circle, mm
        float progress = 0.0f;
    };

    std::int64_t id = 0;
    std::int64_t timestamp = 0;
    float currentFramesPerSecond = 0.0f;
    bool valid = true;
    /** True when the frame's gestures are the service's own: it carried a gestures
        key, or it came over a connection whose service reports gestures. False
        when the source has none to give, so that gestures may be recognised. */
    bool hasGestures = false;
    /** True when the time-visible values can be trusted as they are (frames built
        in code); otherwise they are worked out from when each id was first seen. */
    bool timeVisibleKnown = false;

    FixedList<HandRecord, maxHands> hands;
    FixedList<PointableRecord, maxPointables> pointables;
    FixedList<GestureRecord, maxGestures> gestures;

    /** Back to an empty, valid frame without touching the unused storage. */
    void clear() noexcept
    {
        id = 0;
        timestamp = 0;
        currentFramesPerSecond = 0.0f;
        valid = true;
        hasGestures = false;
        timeVisibleKnown = false;
        hands.clear();
        pointables.clear();
        gestures.clear();
    }

    const HandRecord* findHand(std::int32_t handId) const noexcept
    {
        for (const auto& h : hands)
            if (h.id == handId)
                return &h;
        return nullptr;
    }

    const PointableRecord* findPointable(std::int32_t pointableId) const noexcept
    {
        for (const auto& p : pointables)
            if (p.id == pointableId)
                return &p;
        return nullptr;
    }
};

} // namespace Leap

#include <memory>

namespace Leap
{
/** A published frame's records, shared by every object that refers to them. */
using SharedFrameData = std::shared_ptr<const FrameData>;
} // namespace Leap
