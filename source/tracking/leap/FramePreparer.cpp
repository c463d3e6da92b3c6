/*
 * Runs each frame through time-visible tracking and motion estimation, then settles its gestures:
 * either the service's own, filtered to the enabled types, or the built-in recogniser's. origin
 * remembers which path was taken, so a return to service gestures drops the recogniser's
 * unfinished state.
 */
#include "tracking/leap/FramePreparer.h"

#include "tracking/leap/Gesture.h"

namespace Leap
{

FramePreparer::FramePreparer(Config config)
    : recogniser(std::move(config))
{
}

void FramePreparer::setEnabledTypes(unsigned typeMask) noexcept
{
    enabledMask = typeMask;
    recogniser.setEnabledTypes(typeMask);
}

Frame FramePreparer::prepare(std::shared_ptr<FrameData> frame, bool sourceGestures)
{
    if (frame == nullptr)
        return {};

    timeVisible.process(*frame);
    motion.process(*frame);

    const bool serviceHasThem = sourceGestures && frame->hasGestures;
    // In automatic mode the choice is made per frame, so a frame without service gestures goes to
    // the recogniser.
    const bool useService = recognition == GestureRecognition::service ||
                            (recognition == GestureRecognition::automatic && serviceHasThem);

    if (useService)
    {
        // The service reports only the gesture types an application enabled.
        std::size_t kept = 0;
        // Compacts the list in place, keeping order, and drops types outside 0 to 31 before the
        // shift. With mask 1 << 4, circles (4) stay and swipes (1) go.
        for (std::size_t i = 0; i < frame->gestures.size(); ++i)
        {
            const auto type = frame->gestures[i].type;
            if (type >= 0 && type < 32 && (enabledMask & (1u << type)) != 0)
                frame->gestures[kept++] = frame->gestures[i];
        }
        while (frame->gestures.size() > kept)
            frame->gestures.pop_back();
        if (origin == GestureOrigin::builtIn)
            recogniser.reset(); // whatever it had in progress belongs to other frames
        origin = serviceHasThem ? GestureOrigin::service : GestureOrigin::none;
    }
    else
    {
        frame->gestures.clear();
        recogniser.process(*frame);
        origin = GestureOrigin::builtIn;
    }

    return Frame(std::move(frame));
}

void FramePreparer::reset()
{
    timeVisible.reset();
    motion.reset();
    recogniser.reset();
    origin = GestureOrigin::unknown;
}

} // namespace Leap
