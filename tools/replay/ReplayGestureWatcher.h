#pragma once

#include "GestureScore.h"
#include "ReplayOutput.h"

#include "tracking/leap/Controller.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace korvana
{

/** Listens to the controller after the LeapHandler and prints the controller
    gestures of every frame, as the trackers receive them, with the frame JSON's
    own names. Counts frames for the summary. */
class ReplayGestureWatcher : public Leap::Listener
{
public:
    explicit ReplayGestureWatcher(ReplayOutput& output);

    void onFrame(const Leap::Controller& controller) override;

    long getFrameCount() const noexcept { return frames.load(); }
    /** The gestures that stopped in the frames seen so far. */
    std::vector<GestureScore::Detection> getStoppedGestures() const;

    /** One gesture as a JSON line: its ids and states, and its geometry (a swipe's
        direction and speed, a circle's radius, progress, normal and centre, a
        tap's position and direction). */
    static std::string toJson(const Leap::FrameData::GestureRecord& gesture,
                              std::int64_t timestamp);

    static const char* typeName(int type) noexcept;
    static const char* stateName(int state) noexcept;

private:
    ReplayOutput& output;
    std::atomic<long> frames{0};
    mutable std::mutex lock;
    GestureScore::Collector stopped;
};

} // namespace korvana
