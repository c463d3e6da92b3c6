/*
 * Hears focus changes across the desktop and mouse presses in each top-level window; either one
 * calls follow(), which sets JUCE's active-application flag again when any peer holds the focus.
 * Heard windows are kept as SafePointers, pruned and extended by refresh() so each is registered
 * once.
 */
#include "app/ForegroundFollower.h"

#include <algorithm>

// JUCE's flag (LinuxComponentPeer::isActiveApplication, which
// Process::isForegroundProcess reads); its class lives only inside JUCE's sources,
// so the flag is named by its linker symbol.
extern bool
    juceLinuxActiveApplication __asm__("_ZN4juce18LinuxComponentPeer19isActiveApplicationE");

namespace korvana
{

ForegroundFollower::ForegroundFollower()
{
    juce::Desktop::getInstance().addFocusChangeListener(this);
    // Picks up the windows that already exist at construction.
    refresh();
}

ForegroundFollower::~ForegroundFollower()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    // A null SafePointer means the window is gone, leaving no listener to remove.
    for (auto& window : windows)
        if (window != nullptr)
            window->removeMouseListener(this);
}

void ForegroundFollower::refresh()
{
    // Windows that went take their listener lists with them.
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [](const auto& window) { return window == nullptr; }),
                  windows.end());

    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent(i);
        // Skips windows already heard, so no window gets a second registration that would run
        // mouseDown twice per click.
        if (window == nullptr ||
            std::any_of(windows.begin(), windows.end(),
                        [window](const auto& heard) { return heard.getComponent() == window; }))
            continue;
        // True asks for events from nested children too, so a click on any control inside the
        // window reaches mouseDown.
        window->addMouseListener(this, true);
        windows.emplace_back(window);
    }
}

int ForegroundFollower::getNumWindowsHeard() const
{
    return static_cast<int>(std::count_if(windows.begin(), windows.end(),
                                          [](const auto& window) { return window != nullptr; }));
}

bool ForegroundFollower::follow()
{
    // Only ever sets the flag, never clears it; the first focused peer found ends the scan.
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
    refresh();
    // Refreshes first so a window that just took the focus, such as a new dialog, is heard from
    // now on.
    follow();
}

} // namespace korvana
