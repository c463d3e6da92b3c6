#pragma once

#include "tracking/leap/FrameSource.h"
#include "tracking/leap/Recording.h"
#include "tracking/leap/SourceWait.h"

#include <functional>
#include <memory>
#include <vector>

namespace Leap
{

/** Plays several recordings one after the other as one connection of a controller,
    at their recorded pace: frame ids and timestamps run on across the recordings
    (a tracker sees one steady stream), with a pause between two recordings in
    which no hand is in view. The controller recognises the gestures itself. When
    the last frame was delivered (not when stopped), it reports the source as
    disconnected and calls the finished callback, on the controller's thread. */
class DemoFrameSource : public FrameSource
{
public:
    DemoFrameSource(std::vector<std::shared_ptr<const Recording>> recordings,
                    std::function<void()> finished);

    void run(FrameSink& sink) override;
    void stop() override;
    void wake() override;
    bool providesGestures() const override { return false; }

    /** How long no hand is in view between two recordings. */
    static constexpr int pauseMs = 600;

private:
    std::vector<std::shared_ptr<const Recording>> recordings;
    std::function<void()> finished;

    SourceWait wait;
};

} // namespace Leap
