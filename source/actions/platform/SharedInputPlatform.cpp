#include "actions/platform/SharedInputPlatform.h"

namespace korvana
{

SharedInputPlatform::SharedInputPlatform(std::shared_ptr<InputPlatform> t)
    : target(std::move(t))
{
    jassert(target != nullptr);
}

juce::Point<double> SharedInputPlatform::getPointerPosition()
{
    return target->getPointerPosition();
}

juce::Array<juce::Rectangle<int>> SharedInputPlatform::getDisplayAreas()
{
    return target->getDisplayAreas();
}

int SharedInputPlatform::getPhysicalModifiers()
{
    return target->getPhysicalModifiers();
}

int SharedInputPlatform::getModifierKeyCode(int modifierBit)
{
    return target->getModifierKeyCode(modifierBit);
}

int SharedInputPlatform::getCapsLockKeyCode()
{
    return target->getCapsLockKeyCode();
}

void SharedInputPlatform::postKey(int nativeCode, bool down)
{
    target->postKey(nativeCode, down);
}

void SharedInputPlatform::postButton(int button, bool down, juce::Point<int> position)
{
    target->postButton(button, down, position);
}

void SharedInputPlatform::postMotion(juce::Point<int> position, juce::Point<int> delta,
                                     int dragButton)
{
    target->postMotion(position, delta, dragButton);
}

bool SharedInputPlatform::postRelativeMotion(juce::Point<int> delta, int dragButton)
{
    return target->postRelativeMotion(delta, dragButton);
}

void SharedInputPlatform::postScroll(int verticalPixels, int horizontalPixels)
{
    target->postScroll(verticalPixels, horizontalPixels);
}

void SharedInputPlatform::postSystemDefinedKey(int keyType, bool down)
{
    target->postSystemDefinedKey(keyType, down);
}

void SharedInputPlatform::toggleShowDesktop()
{
    target->toggleShowDesktop();
}

int SharedInputPlatform::runCommand(const juce::StringArray& arguments)
{
    return target->runCommand(arguments);
}

void SharedInputPlatform::makeWindowTopmost(void* nativeHandle)
{
    target->makeWindowTopmost(nativeHandle);
}

} // namespace korvana
