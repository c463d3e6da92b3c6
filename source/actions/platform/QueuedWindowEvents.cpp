// JUCE's X11 declarations are only there when asked for before its first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "actions/platform/QueuedWindowEvents.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>

namespace korvana
{

namespace
{
::Display* juceDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}
} // namespace

QueuedWindowEvents::~QueuedWindowEvents()
{
    for (auto* peer : peers)
        if (juce::ComponentPeer::isValidPeer(peer))
            peer->removeVBlankListener(this);
}

void QueuedWindowEvents::watch(juce::ComponentPeer& peer)
{
    peers.erase(std::remove_if(peers.begin(), peers.end(),
                               [](auto* p) { return !juce::ComponentPeer::isValidPeer(p); }),
                peers.end());
    // A new window may have the address of one that is gone: adding twice is harmless.
    peer.addVBlankListener(this);
    if (std::find(peers.begin(), peers.end(), &peer) == peers.end())
        peers.push_back(&peer);
}

bool QueuedWindowEvents::anyQueued()
{
    auto* display = juceDisplay();
    if (display == nullptr)
        return false;
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    return XEventsQueued(display, QueuedAlready) > 0;
}

void QueuedWindowEvents::handleSoon()
{
    if (!anyQueued())
        return;
    juce::MessageManager::callAsync(
        []
        {
            // Handled in the meantime, or the connection is gone: nothing to do.
            if (auto* display = juceDisplay(); display != nullptr && anyQueued())
                juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(
                    XConnectionNumber(display));
        });
}

void QueuedWindowEvents::onVBlank()
{
    handleSoon();
}

} // namespace korvana
