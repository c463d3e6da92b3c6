/*
 * Wraps an owned InputPlatform. Queries pass straight through to the target. Each posted input is
 * first written as one input item of JSON, with an op field and its arguments, and then forwarded,
 * so the log shows every action in the order it was requested. runCommand differs: it only logs
 * its quoted arguments and returns 0 without calling the target.
 */
#include "ReplayInputPlatform.h"

namespace korvana
{

namespace
{
// Spells a bool as a JSON literal for the down fields.
const char* flag(bool value)
{
    return value ? "true" : "false";
}
} // namespace

ReplayInputPlatform::ReplayInputPlatform(std::unique_ptr<InputPlatform> t, ReplayOutput& o)
    : target(std::move(t))
    , output(o)
{
}

// Callers pass fields without braces, and this wraps them into one object: "op":"showDesktop"
// becomes {"op":"showDesktop"}.
void ReplayInputPlatform::print(const std::string& fields)
{
    output.item(ReplayOutput::input, "{" + fields + "}");
}

juce::Point<double> ReplayInputPlatform::getPointerPosition()
{
    return target->getPointerPosition();
}

juce::Array<juce::Rectangle<int>> ReplayInputPlatform::getDisplayAreas()
{
    return target->getDisplayAreas();
}

int ReplayInputPlatform::getPhysicalModifiers()
{
    return target->getPhysicalModifiers();
}

int ReplayInputPlatform::getModifierKeyCode(int modifierBit)
{
    return target->getModifierKeyCode(modifierBit);
}

int ReplayInputPlatform::getCapsLockKeyCode()
{
    return target->getCapsLockKeyCode();
}

void ReplayInputPlatform::postKey(int nativeCode, bool down)
{
    // Printing comes before forwarding, so the item is logged even if the target call then blocks
    // or throws.
    print("\"op\":\"key\",\"code\":" + std::to_string(nativeCode) + ",\"down\":" + flag(down));
    target->postKey(nativeCode, down);
}

void ReplayInputPlatform::postButton(int button, bool down, juce::Point<int> position)
{
    print("\"op\":\"button\",\"button\":" + std::to_string(button) + ",\"down\":" + flag(down) +
          ",\"x\":" + std::to_string(position.x) + ",\"y\":" + std::to_string(position.y));
    target->postButton(button, down, position);
}

void ReplayInputPlatform::postMotion(juce::Point<int> position, juce::Point<int> delta,
                                     int dragButton)
{
    // drag carries the raw dragButton number as given.
    print("\"op\":\"motion\",\"x\":" + std::to_string(position.x) +
          ",\"y\":" + std::to_string(position.y) + ",\"dx\":" + std::to_string(delta.x) +
          ",\"dy\":" + std::to_string(delta.y) + ",\"drag\":" + std::to_string(dragButton));
    target->postMotion(position, delta, dragButton);
}

void ReplayInputPlatform::postScroll(int verticalPixels, int horizontalPixels)
{
    print("\"op\":\"scroll\",\"vertical\":" + std::to_string(verticalPixels) +
          ",\"horizontal\":" + std::to_string(horizontalPixels));
    target->postScroll(verticalPixels, horizontalPixels);
}

void ReplayInputPlatform::postSystemDefinedKey(int keyType, bool down)
{
    print("\"op\":\"systemKey\",\"type\":" + std::to_string(keyType) + ",\"down\":" + flag(down));
    target->postSystemDefinedKey(keyType, down);
}

void ReplayInputPlatform::toggleShowDesktop()
{
    print("\"op\":\"showDesktop\"");
    target->toggleShowDesktop();
}

// Arguments are quoted and comma-joined; an empty array prints "arguments":[].
int ReplayInputPlatform::runCommand(const juce::StringArray& arguments)
{
    std::string list;
    for (const auto& argument : arguments)
        list += (list.empty() ? "" : ",") + ReplayOutput::quote(argument);
    print("\"op\":\"command\",\"arguments\":[" + list + "]");
    // Reports success without running anything.
    return 0;
}

void ReplayInputPlatform::makeWindowTopmost(void* nativeHandle)
{
    // Only the fact of the call is logged, not the native handle.
    print("\"op\":\"topmost\"");
    target->makeWindowTopmost(nativeHandle);
}

} // namespace korvana
