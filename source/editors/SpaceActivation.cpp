/*
 * A single shared key handler that turns a plain Space press into a click on the focused button
 * when that button is enabled and showing; any other key passes on.
 */
#include "editors/SpaceActivation.h"

namespace korvana
{

bool SpaceActivation::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    // Space pressed with modifiers does not match.
    if (key != juce::KeyPress(juce::KeyPress::spaceKey))
        return false;
    auto* button = dynamic_cast<juce::Button*>(juce::Component::getCurrentlyFocusedComponent());
    if (button == nullptr || !button->isEnabled() || !button->isShowing())
        return false;
    button->triggerClick();
    return true;
}

SpaceActivation& SpaceActivation::getInstance()
{
    static SpaceActivation instance;
    return instance;
}

} // namespace korvana
