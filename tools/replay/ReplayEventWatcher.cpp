/*
 * Turns each gesture code delivered to this processor into one events item of JSON holding the
 * code, its display name, the value and the controller's current frame timestamp.
 */
#include "ReplayEventWatcher.h"

namespace korvana
{

ReplayEventWatcher::ReplayEventWatcher(ReplayOutput& o, const Leap::Controller& c)
    : output(o)
    , controller(c)
{
}

void ReplayEventWatcher::processGesture(GestureCode code, float value)
{
    // When events are not wanted the code is only counted, so no JSON string is built.
    if (!output.wants(ReplayOutput::events))
        return output.count(ReplayOutput::events);
    output.item(ReplayOutput::events,
                "{\"code\":" + std::to_string(code) +
                    ",\"name\":" + ReplayOutput::quote(gestureDisplayName(code)) +
                    ",\"value\":" + ReplayOutput::number(value) +
                    ",\"timestamp\":" + std::to_string(controller.frame().timestamp()) + "}");
}

} // namespace korvana
