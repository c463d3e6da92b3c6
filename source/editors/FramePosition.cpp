#include "editors/FramePosition.h"

#include "actions/platform/NativeWindowOrigin.h"

namespace korvana
{

namespace
{
/** Where the window system has the native window, in the program's coordinates. */
std::optional<juce::Point<int>> windowSystemPosition(juce::ComponentPeer& peer)
{
    if (const auto origin = nativeWindowOrigin(peer.getNativeHandle()))
        return juce::Desktop::getInstance().getDisplays().physicalToLogical(*origin);
    return std::nullopt;
}
} // namespace

void FramePosition::rememberFrame(juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;
    const auto size = peer->getFrameSizeIfPresent();
    if (!size)
        return;
    frame = *size;
    // The window's own idea of its position can miss the window manager's last
    // move: where it really is comes from the window system.
    clientOrigin = windowSystemPosition(*peer);
}

void FramePosition::placeForNewNativeWindow(juce::Component& window)
{
    if (!frame.has_value() || window.isOnDesktop())
        return;
    const auto client = clientOrigin.value_or(window.getPosition());
    window.setTopLeftPosition(client - juce::Point<int>(frame->getLeft(), frame->getTop()));
    wanted = client;
    corrections = 0;
    frame.reset();
    clientOrigin.reset();
}

bool FramePosition::restorePosition(juce::Component& window)
{
    if (!wanted.has_value())
        return true;
    auto* peer = window.getPeer();
    if (peer == nullptr || !peer->getFrameSizeIfPresent())
        return false;
    const auto now = windowSystemPosition(*peer);
    if (!now.has_value())
        return false;
    if (*now == *wanted || corrections >= maxCorrections)
    {
        wanted.reset();
        return true;
    }
    // Framing a new window, the window manager's move and the program's own idea of
    // where the window is can cross, and a move made on that idea puts the window
    // elsewhere. Asked through the native window, so it goes out even where the
    // program believes the window is there already.
    ++corrections;
    peer->setBounds(
        juce::Rectangle<int>(wanted->x, wanted->y, window.getWidth(), window.getHeight()), false);
    return false;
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
    // The window's idea of where it is can lag behind the window manager's move as
    // it framed the window; a move made on that idea would put it elsewhere.
    if (const auto real = windowSystemPosition(*peer))
        client.setPosition(*real);
    const auto* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForRect(size->addedTo(client));
    if (display == nullptr)
        return true;
    const auto room = display->userArea;
    // Too large with its frame (the editor's own width on a screen just as wide):
    // smaller, so that the frame fits too.
    const int width = juce::jmin(client.getWidth(), room.getWidth() - size->getLeftAndRight());
    const int height = juce::jmin(client.getHeight(), room.getHeight() - size->getTopAndBottom());
    bool fits = true;
    if (width > 0 && height > 0 && (width != client.getWidth() || height != client.getHeight()))
    {
        client.setSize(width, height);
        window.setBounds(client);
        fits = false;
    }
    const auto frame = size->addedTo(client);
    if (!room.contains(frame))
    {
        const auto placed = frame.constrainedWithin(room);
        window.setTopLeftPosition(placed.getX() + size->getLeft(), placed.getY() + size->getTop());
        fits = false;
    }
    return fits;
}

} // namespace korvana
