#include "app/QuietTooltipWindow.h"

namespace korvana
{

namespace
{
/** How often juce::TooltipWindow looks under the pointer (its constructor's value). */
constexpr int pollIntervalMs = 123;
} // namespace

QuietTooltipWindow::~QuietTooltipWindow()
{
    poll().stopTimer();
}

juce::Timer& QuietTooltipWindow::poll() noexcept
{
    // juce::TooltipWindow derives privately from juce::Timer and offers no way to
    // pause it; an explicit conversion to an inaccessible base class is the one
    // cast the language allows for that.
    return *(juce::Timer*)static_cast<juce::TooltipWindow*>(this);
}

void QuietTooltipWindow::setAwake(bool shouldBeAwake)
{
    if (shouldBeAwake == awake)
        return;
    awake = shouldBeAwake;

    auto& desktop = juce::Desktop::getInstance();
    if (!awake)
    {
        hideTip();
        desktop.removeGlobalMouseListener(this);
        poll().stopTimer();
    }
    else if (desktop.getMainMouseSource().canHover())
    {
        // As juce::TooltipWindow's constructor does.
        desktop.addGlobalMouseListener(this);
        poll().startTimer(pollIntervalMs);
    }
}

} // namespace korvana
