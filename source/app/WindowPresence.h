#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace korvana
{

/** Tells whether any of the program's own windows is on screen, and when that
    changes: what watches the pointer for them (tooltips, the foreground follower)
    sleeps while none is. Message thread. */
class WindowPresence : private juce::ComponentListener
{
public:
    /** @param onChange called with true when the first watched window shows and
        with false when the last one goes; once at the first watch() as well. */
    explicit WindowPresence(std::function<void(bool)> onChange);
    ~WindowPresence() override;

    /** Watches the window until it is deleted or this object goes. */
    void watch(juce::Component& window);

    bool isAnyShowing() const;

private:
    void componentVisibilityChanged(juce::Component&) override;
    void componentBeingDeleted(juce::Component& component) override;
    void update();

    std::function<void(bool)> onChange;
    std::vector<juce::Component*> windows;
    int lastReported = -1; // -1 nothing said yet, 0 none showing, 1 one showing

    JUCE_DECLARE_NON_COPYABLE(WindowPresence)
};

} // namespace korvana
