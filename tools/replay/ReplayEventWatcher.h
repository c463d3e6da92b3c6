#pragma once

#include "ReplayOutput.h"

#include "gestures/GestureProcessor.h"
#include "tracking/leap/Controller.h"

namespace korvana
{

/** The last gesture processor of a replay: prints every delivered code with its
    display name and value, stamped with the timestamp of the controller's latest
    frame at delivery. Runs on the "Gesture Handler" thread. */
class ReplayEventWatcher : public GestureProcessor
{
public:
    ReplayEventWatcher(ReplayOutput& output, const Leap::Controller& controller);

    void beginGesture() override {}
    void processGesture(GestureCode code, float value) override;
    void endGesture() override {}

private:
    ReplayOutput& output;
    const Leap::Controller& controller;
};

} // namespace korvana
