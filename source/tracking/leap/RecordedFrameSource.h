#pragma once

#include "tracking/leap/FrameSource.h"
#include "tracking/leap/Recording.h"
#include "tracking/leap/SourceWait.h"

namespace Leap
{

/** Plays a recording: reports connected when it starts, delivers each frame at
    its recorded pace or as fast as the listeners take them, and reports
    disconnected when it ends. */
class RecordedFrameSource : public FrameSource
{
public:
    enum class Pace
    {
        Recorded,
        AsFastAsPossible
    };

    struct Options
    {
        Pace pace = Pace::Recorded;
        /** Drops the file's own gestures so that the controller recognises them. */
        bool ignoreRecordedGestures = false;
    };

    RecordedFrameSource(std::shared_ptr<const Recording> recording, Options options);

    void run(FrameSink& sink) override;
    void stop() override;
    void wake() override;
    bool providesGestures() const override;

private:
    std::shared_ptr<const Recording> recording;
    Options options;

    SourceWait wait;
};

} // namespace Leap
