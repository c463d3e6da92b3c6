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

bool FramePosition::keepFrameOnScreen(juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return false;
    const auto size = peer->getFrameSizeIfPresent();
    if (!size || size->getTop() == 0)
        return false;

    auto client = window.getBounds();
    const auto* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForRect(size->addedTo(client));
    if (display == nullptr)
        return true;
    const auto room = display->userArea;
    // Too large with its frame (the editor's own width on a screen just as wide):
    // smaller, so that the frame fits too.
    const int width = juce::jmin(client.getWidth(), room.getWidth() - size->getLeftAndRight());
    const int height = juce::jmin(client.getHeight(), room.getHeight() - size->getTopAndBottom());
    if (width > 0 && height > 0 && (width != client.getWidth() || height != client.getHeight()))
    {
        client.setSize(width, height);
        window.setSize(width, height);
    }
    const auto frame = size->addedTo(client);
    if (!room.contains(frame))
    {
        const auto placed = frame.constrainedWithin(room);
        window.setTopLeftPosition(placed.getX() + size->getLeft(), placed.getY() + size->getTop());
    }
    return true;
}

} // namespace korvana
