/*
 * Passes InputPlatform calls to a target only while the gate is open, and remembers which presses
 * went through so that their releases are never held back. Queries and makeWindowTopmost always
 * reach the target. Motion, scroll, show-desktop and commands are dropped while the gate is
 * closed. Keys, buttons and system keys each have their own press set, all guarded by one mutex
 * inside passes.
 */
#include "actions/platform/InputGate.h"

namespace korvana
{

InputGate::InputGate(std::unique_ptr<InputPlatform> t, Switch s)
    : target(std::move(t))
    , open(s != nullptr ? std::move(s) : makeSwitch(true))
{
    jassert(target != nullptr);
}

// Example: key 38 pressed while open is recorded; the gate closes; its release finds 38 and
// passes. A press made while closed is dropped and not recorded, so its release also stays dropped
// while the gate is still closed.
bool InputGate::passes(std::set<int>& down, int what, bool pressed)
{
    const std::lock_guard<std::mutex> guard(mutex);
    if (pressed)
    {
        if (!isOpen())
            return false;
        down.insert(what);
        return true;
    }
    // A release passes when its press did, open or not; with the gate open, any
    // release passes (the user may hold what the program releases).
    return down.erase(what) > 0 || isOpen();
}

juce::Point<double> InputGate::getPointerPosition()
{
    return target->getPointerPosition();
}

juce::Array<juce::Rectangle<int>> InputGate::getDisplayAreas()
{
    return target->getDisplayAreas();
}

int InputGate::getPhysicalModifiers()
{
    return target->getPhysicalModifiers();
}

int InputGate::getModifierKeyCode(int modifierBit)
{
    return target->getModifierKeyCode(modifierBit);
}

int InputGate::getCapsLockKeyCode()
{
    return target->getCapsLockKeyCode();
}

void InputGate::postKey(int nativeCode, bool down)
{
    // Separate sets keep a key code and a button number with the same value from clearing each
    // other's record.
    if (passes(keysDown, nativeCode, down))
        target->postKey(nativeCode, down);
}

void InputGate::postButton(int button, bool down, juce::Point<int> position)
{
    if (passes(buttonsDown, button, down))
        target->postButton(button, down, position);
}

void InputGate::postMotion(juce::Point<int> position, juce::Point<int> delta, int dragButton)
{
    if (isOpen())
        target->postMotion(position, delta, dragButton);
}

bool InputGate::postRelativeMotion(juce::Point<int> delta, int dragButton)
{
    // Closed, the motion is dropped here: nobody needs the pointer's position for it.
    return isOpen() ? target->postRelativeMotion(delta, dragButton) : true;
}

void InputGate::postScroll(int verticalPixels, int horizontalPixels)
{
    if (isOpen())
        target->postScroll(verticalPixels, horizontalPixels);
}

void InputGate::postSystemDefinedKey(int keyType, bool down)
{
    if (passes(systemKeysDown, keyType, down))
        target->postSystemDefinedKey(keyType, down);
}

void InputGate::toggleShowDesktop()
{
    if (isOpen())
        target->toggleShowDesktop();
}

int InputGate::runCommand(const juce::StringArray& arguments)
{
    // A closed gate reports -1 in place of the command's exit code.
    return isOpen() ? target->runCommand(arguments) : -1;
}

void InputGate::makeWindowTopmost(void* nativeHandle)
{
    // Passed through even while closed, like the queries.
    target->makeWindowTopmost(nativeHandle);
}

} // namespace korvana
