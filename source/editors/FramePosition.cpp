#include "editors/FramePosition.h"

namespace korvana
{

void FramePosition::rememberFrame(juce::Component& window)
{
    if (auto* peer = window.getPeer())
        if (const auto size = peer->getFrameSizeIfPresent())
            frame = *size;
}

void FramePosition::placeForNewNativeWindow(juce::Component& window)
{
    if (!frame.has_value() || window.isOnDesktop())
        return;
    window.setTopLeftPosition(window.getPosition() -
                              juce::Point<int>(frame->getLeft(), frame->getTop()));
    frame.reset();
}

} // namespace korvana
