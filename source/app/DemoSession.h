#pragma once

#include "app/DemoPlayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace korvana
{

class DemoPanelComponent;
class KorvanaDialog;

/** "Try Korvana Without a Controller": the demo player and its small window, which
    shows while the demo plays and closes when it ends. Closing the window ends the
    demo. Message thread. */
class DemoSession
{
public:
    struct Options
    {
        DemoPlayer::Options player;
        /** The window the demo's window belongs to. */
        juce::Component* owner = nullptr;
        /** Called with the demo's window when it is made (to mark it as the program's). */
        std::function<void(KorvanaDialog&)> prepareWindow;
        /** Shows a warning (title, message). */
        std::function<void(const juce::String&, const juce::String&)> warn;
    };

    explicit DemoSession(Options options);
    ~DemoSession();

    /** Starts the demo, or ends it when it plays. */
    void toggle();
    void start();
    void stop();
    bool isRunning() const { return player != nullptr && player->isRunning(); }

    DemoPlayer& getPlayer() noexcept { return *player; }
    KorvanaDialog* getWindow() const noexcept { return window.get(); }

private:
    void stateChanged();

    std::function<void()> outerStateChanged;
    Options options;
    std::unique_ptr<DemoPlayer> player;
    DemoPanelComponent* panel = nullptr;
    std::unique_ptr<KorvanaDialog> window;
    bool hidingWindow = false;
};

} // namespace korvana
