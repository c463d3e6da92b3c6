#include "ReplayGestureWatcher.h"

namespace korvana
{

ReplayGestureWatcher::ReplayGestureWatcher(ReplayOutput& o)
    : output(o)
{
}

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

void ReplayGestureWatcher::onFrame(const Leap::Controller& controller)
{
    ++frames;
    const auto frame = controller.frame();
    const auto& records = frame.records();
    if (records == nullptr)
        return;
    {
        std::lock_guard<std::mutex> l(lock);
        stopped.add(*records);
    }
    for (const auto& gesture : records->gestures)
    {
        std::string hands;
        for (const auto id : gesture.handIds)
            hands += (hands.empty() ? "" : ",") + std::to_string(id);
        output.item(ReplayOutput::gestures,
                    std::string("{\"type\":\"") + typeName(gesture.type) + "\",\"state\":\"" +
                        stateName(gesture.state) + "\",\"id\":" + std::to_string(gesture.id) +
                        ",\"handIds\":[" + hands +
                        "],\"timestamp\":" + std::to_string(frame.timestamp()) + "}");
    }
}

} // namespace korvana
