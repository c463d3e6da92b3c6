#include "app/ForegroundFollower.h"

// JUCE's flag (LinuxComponentPeer::isActiveApplication, which
// Process::isForegroundProcess reads); its class lives only inside JUCE's sources,
// so the flag is named by its linker symbol.
extern bool juceLinuxActiveApplication __asm__("_ZN4juce18LinuxComponentPeer19isActiveApplicationE");

namespace korvana
{

ForegroundFollower::ForegroundFollower()
{
    juce::Desktop::getInstance().addGlobalMouseListener(this);
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

ForegroundFollower::~ForegroundFollower()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
}

bool ForegroundFollower::follow()
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer(i); peer != nullptr && peer->isFocused())
        {
            juceLinuxActiveApplication = true;
            return true;
        }
    return false;
}

void ForegroundFollower::mouseDown(const juce::MouseEvent&)
{
    follow();
}

void ForegroundFollower::globalFocusChanged(juce::Component*)
{
    follow();
}

} // namespace korvana
