/*
 * Forwards every InputPlatform call to the active backend under one mutex and records which keys,
 * buttons and system keys it passed down. That record lets replace release them on the backend
 * that got the presses before swapping. active is a shared_ptr: runCommand copies it and runs
 * outside the lock, and replace destroys the old backend after the lock is dropped. active is
 * never null, because NullInputPlatform stands in for no backend.
 */
#include "actions/platform/InputBackendSwitch.h"

#include "actions/platform/NullInputPlatform.h"

namespace korvana
{

// A null initial backend becomes NullInputPlatform, so every forwarder can dereference active
// without a check.
InputBackendSwitch::InputBackendSwitch(std::unique_ptr<InputPlatform> initial)
    : active(std::move(initial))
{
    if (active == nullptr)
        active = std::make_shared<NullInputPlatform>();
}

InputBackendSwitch::~InputBackendSwitch() = default;

void InputBackendSwitch::replace(std::unique_ptr<InputPlatform> next)
{
    std::shared_ptr<InputPlatform> old;
    {
        const std::lock_guard<std::mutex> guard(lock);
        // Releases go to the outgoing backend while it is still active and under the same lock, so
        // no press can slip in between the release and the swap.
        releaseHeld();
        old = std::move(active);
        if (next != nullptr)
            active = std::move(next);
        else
            active = std::make_shared<NullInputPlatform>();
    }
    // The old backend closes its device, session or connection outside the lock.
    old = nullptr;
}

void InputBackendSwitch::releaseHeld()
{
    // Buttons are released at the pointer position read once from that same backend. The sets are
    // walked in ascending code order, not in pressing order.
    const auto position = active->getPointerPosition().toInt();
    for (const auto b : buttons)
        active->postButton(b, false, position);
    for (const auto k : keys)
        active->postKey(k, false);
    for (const auto s : systemKeys)
        active->postSystemDefinedKey(s, false);
    // The new backend starts with nothing recorded, so later releases of presses made before the
    // swap are dropped by the post methods.
    keys.clear();
    buttons.clear();
    systemKeys.clear();
}

juce::Point<double> InputBackendSwitch::getPointerPosition()
{
    const std::lock_guard<std::mutex> guard(lock);
    return active->getPointerPosition();
}

juce::Array<juce::Rectangle<int>> InputBackendSwitch::getDisplayAreas()
{
    const std::lock_guard<std::mutex> guard(lock);
    return active->getDisplayAreas();
}

int InputBackendSwitch::getPhysicalModifiers()
{
    const std::lock_guard<std::mutex> guard(lock);
    return active->getPhysicalModifiers();
}

int InputBackendSwitch::getModifierKeyCode(int modifierBit)
{
    const std::lock_guard<std::mutex> guard(lock);
    return active->getModifierKeyCode(modifierBit);
}

int InputBackendSwitch::getCapsLockKeyCode()
{
    const std::lock_guard<std::mutex> guard(lock);
    return active->getCapsLockKeyCode();
}

void InputBackendSwitch::postKey(int nativeCode, bool down)
{
    const std::lock_guard<std::mutex> guard(lock);
    // A repeated key-down is forwarded again but recorded once, so a single key-up clears it. A
    // key-up for a code not recorded returns without reaching the backend.
    if (down)
        keys.insert(nativeCode);
    else if (keys.erase(nativeCode) == 0)
        return; // pressed on a backend that has gone, and released there
    active->postKey(nativeCode, down);
}

void InputBackendSwitch::postButton(int button, bool down, juce::Point<int> position)
{
    const std::lock_guard<std::mutex> guard(lock);
    if (down)
        buttons.insert(button);
    else if (buttons.erase(button) == 0)
        return;
    active->postButton(button, down, position);
}

void InputBackendSwitch::postMotion(juce::Point<int> position, juce::Point<int> delta,
                                    int dragButton)
{
    const std::lock_guard<std::mutex> guard(lock);
    // Motion, scroll and the other calls are not tracked; they only take the lock.
    active->postMotion(position, delta, dragButton);
}

bool InputBackendSwitch::postRelativeMotion(juce::Point<int> delta, int dragButton)
{
    const std::lock_guard<std::mutex> guard(lock);
    return active->postRelativeMotion(delta, dragButton);
}

void InputBackendSwitch::postScroll(int verticalPixels, int horizontalPixels)
{
    const std::lock_guard<std::mutex> guard(lock);
    active->postScroll(verticalPixels, horizontalPixels);
}

void InputBackendSwitch::postSystemDefinedKey(int keyType, bool down)
{
    const std::lock_guard<std::mutex> guard(lock);
    if (down)
        systemKeys.insert(keyType);
    else if (systemKeys.erase(keyType) == 0)
        return;
    active->postSystemDefinedKey(keyType, down);
}

void InputBackendSwitch::toggleShowDesktop()
{
    const std::lock_guard<std::mutex> guard(lock);
    active->toggleShowDesktop();
}

int InputBackendSwitch::runCommand(const juce::StringArray& arguments)
{
    // Commands may take long (a lock screen program); they need no backend state.
    std::shared_ptr<InputPlatform> target;
    {
        const std::lock_guard<std::mutex> guard(lock);
        // The copy keeps the backend alive even if replace swaps it out while the command runs.
        target = active;
    }
    return target->runCommand(arguments);
}

void InputBackendSwitch::makeWindowTopmost(void* nativeHandle)
{
    const std::lock_guard<std::mutex> guard(lock);
    active->makeWindowTopmost(nativeHandle);
}

} // namespace korvana
