/*
 * Prints the controller gestures of every frame as JSON items and collects the ones that stopped.
 * onFrame runs per frame: it counts the frame, takes the frame's gesture records, and adds them to
 * the stopped collector under the mutex so that getStoppedGestures can copy the detections from
 * another thread. It then emits or counts one item per gesture. toJson builds each line by
 * concatenation, naming type and state and rounding the geometry to fixed steps.
 */
#include "ReplayGestureWatcher.h"

#include <cmath>

namespace korvana
{

ReplayGestureWatcher::ReplayGestureWatcher(ReplayOutput& o)
    : output(o)
{
}

// Unknown values map to "invalid", so a record of an unexpected type or state still yields a line.
const char* ReplayGestureWatcher::typeName(int type) noexcept
{
    switch (type)
    {
    case Leap::Gesture::TYPE_SWIPE:
        return "swipe";
    case Leap::Gesture::TYPE_CIRCLE:
        return "circle";
    case Leap::Gesture::TYPE_SCREEN_TAP:
        return "screenTap";
    case Leap::Gesture::TYPE_KEY_TAP:
        return "keyTap";
    default:
        return "invalid";
    }
}

const char* ReplayGestureWatcher::stateName(int state) noexcept
{
    switch (state)
    {
    case Leap::Gesture::STATE_START:
        return "start";
    case Leap::Gesture::STATE_UPDATE:
        return "update";
    case Leap::Gesture::STATE_STOP:
        return "stop";
    default:
        return "invalid";
    }
}

std::vector<GestureScore::Detection> ReplayGestureWatcher::getStoppedGestures() const
{
    std::lock_guard<std::mutex> l(lock);
    return stopped.detections();
}

namespace
{
// Joins ids with commas inside brackets; an empty list gives [].
template <typename List>
std::string idList(const List& ids)
{
    std::string text;
    for (const auto id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return "[" + text + "]";
}

/** Millimetres to a tenth, unit vectors to four places: enough to follow a gesture. */
std::string rounded(float value, double step)
{
    // Rounds to the nearest multiple of step: 12.34 with step 0.1 gives 123.4, rounded to 123,
    // then 12.3.
    return ReplayOutput::number(std::round(static_cast<double>(value) / step) * step);
}

std::string vectorJson(const Leap::Vector& v, double step)
{
    return "[" + rounded(v.x, step) + "," + rounded(v.y, step) + "," + rounded(v.z, step) + "]";
}
} // namespace

std::string ReplayGestureWatcher::toJson(const Leap::FrameData::GestureRecord& gesture,
                                         std::int64_t timestamp)
{
    std::string json = std::string("{\"type\":\"") + typeName(gesture.type) + "\",\"state\":\"" +
                       stateName(gesture.state) + "\",\"id\":" + std::to_string(gesture.id) +
                       ",\"handIds\":" + idList(gesture.handIds) +
                       ",\"pointableIds\":" + idList(gesture.pointableIds) +
                       ",\"timestamp\":" + std::to_string(timestamp);
    // The geometry fields depend on the type; key and screen taps share one layout, and any other
    // type gets only the common fields.
    switch (gesture.type)
    {
    case Leap::Gesture::TYPE_SWIPE:
        json += ",\"direction\":" + vectorJson(gesture.direction, 1.0e-4) +
                ",\"speed\":" + rounded(gesture.speed, 0.1);
        break;
    case Leap::Gesture::TYPE_CIRCLE:
        json += ",\"radius\":" + rounded(gesture.radius, 0.1) +
                ",\"progress\":" + rounded(gesture.progress, 1.0e-3) +
                ",\"normal\":" + vectorJson(gesture.normal, 1.0e-4) +
                ",\"center\":" + vectorJson(gesture.center, 0.1);
        break;
    case Leap::Gesture::TYPE_KEY_TAP:
    case Leap::Gesture::TYPE_SCREEN_TAP:
        json += ",\"position\":" + vectorJson(gesture.position, 0.1) +
                ",\"direction\":" + vectorJson(gesture.direction, 1.0e-4);
        break;
    default:
        break;
    }
    return json + "}";
}

void ReplayGestureWatcher::onFrame(const Leap::Controller& controller)
{
    // Counted before the null check, so frames without gesture records still appear in the frame
    // count.
    ++frames;
    const auto frame = controller.frame();
    const auto& records = frame.records();
    if (records == nullptr)
        return;
    {
        // The lock covers only the collector; printing happens outside it.
        std::lock_guard<std::mutex> l(lock);
        stopped.add(*records);
    }
    // Whether output is wanted is checked per gesture, and unwanted gestures are still counted.
    for (const auto& gesture : records->gestures)
        if (output.wants(ReplayOutput::gestures))
            output.item(ReplayOutput::gestures, toJson(gesture, frame.timestamp()));
        else
            output.count(ReplayOutput::gestures);
}

} // namespace korvana
