#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace korvana
{

/** The program's tooltip window, present only while one of the watched windows is
    on the screen.

    JUCE's TooltipWindow asks the X server where the pointer is eight times a second
    and, as a global mouse listener, keeps the desktop's pointer poll going, for as
    long as it exists. Korvana spends most of its life with no window shown, so the
    tooltip window is made when a watched window shows and goes when the last one
    hides (after the event that hid it is over). Whoever shows a tip asks get()
    each time and keeps no pointer. Message thread. */
class TooltipPresence : private juce::ComponentListener, private juce::AsyncUpdater
{
public:
    /** delayMs: how long the pointer rests before a tip appears. */
    explicit TooltipPresence(int delayMs);
    ~TooltipPresence() override;

    /** Watches a top-level window (until it is deleted or this goes). */
    void watch(juce::Component& window);

    /** The tooltip window while a watched window is shown, else null. */
    juce::TooltipWindow* get() const noexcept;

private:
    void componentVisibilityChanged(juce::Component&) override;
    void componentParentHierarchyChanged(juce::Component&) override;
    void componentBeingDeleted(juce::Component&) override;
    void handleAsyncUpdate() override;

    bool anyWindowShown() const;
    void update();

    const int delayMs;
    std::vector<juce::Component*> windows;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE(TooltipPresence)
};

} // namespace korvana
