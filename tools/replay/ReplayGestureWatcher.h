#pragma once

#include "ReplayOutput.h"

#include "tracking/leap/Controller.h"

#include <atomic>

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

    static const char* typeName(int type) noexcept;
    static const char* stateName(int state) noexcept;

private:
    ReplayOutput& output;
    std::atomic<long> frames{0};
};

} // namespace korvana
