/*
 * Adapts the executor's input requests to an EvdevSink, converting X keycodes and the program's
 * button numbers to kernel codes and silently dropping anything without one. Pointer position,
 * displays, physical modifiers, Show Desktop and window raising go to the optional window-system
 * platform, with fixed fallbacks when it is absent. Commands go to a SystemCommandRunner.
 */
#include "actions/platform/EvdevInputPlatform.h"

#include "actions/platform/EvdevCodes.h"

namespace korvana
{

// A null runner is replaced by a ChildProcessCommandRunner, so runCommand can always call through
// runner; the sink is required but only checked by the debug assertion.
EvdevInputPlatform::EvdevInputPlatform(std::unique_ptr<EvdevSink> s,
                                       std::unique_ptr<InputPlatform> w,
                                       std::unique_ptr<SystemCommandRunner> r)
    : sink(std::move(s))
    , windowSystem(std::move(w))
    , runner(r != nullptr ? std::move(r) : std::make_unique<ChildProcessCommandRunner>())
{
    jassert(sink != nullptr);
}

EvdevInputPlatform::~EvdevInputPlatform() = default;

juce::Point<double> EvdevInputPlatform::getPointerPosition()
{
    return windowSystem != nullptr ? windowSystem->getPointerPosition() : juce::Point<double>();
}

juce::Array<juce::Rectangle<int>> EvdevInputPlatform::getDisplayAreas()
{
    if (windowSystem != nullptr)
        return windowSystem->getDisplayAreas();
    // Without a window system, one 1920 by 1080 display at the origin is assumed.
    return juce::Array<juce::Rectangle<int>>(juce::Rectangle<int>(0, 0, 1920, 1080));
}

int EvdevInputPlatform::getPhysicalModifiers()
{
    return windowSystem != nullptr ? windowSystem->getPhysicalModifiers() : 0;
}

int EvdevInputPlatform::getModifierKeyCode(int modifierBit)
{
    const auto key = EvdevCodes::keyForModifier(modifierBit);
    // Returned as an X keycode, like the codes bindings store, so postKey can convert it back: bit
    // 1 gives KEY_LEFTSHIFT plus 8.
    return key != 0 ? EvdevCodes::x11KeycodeForKey(key) : 0;
}

int EvdevInputPlatform::getCapsLockKeyCode()
{
    return EvdevCodes::x11KeycodeForKey(EvdevCodes::capsLockKey);
}

void EvdevInputPlatform::postKey(int nativeCode, bool down)
{
    if (const auto key = EvdevCodes::keyForX11Keycode(nativeCode); key != 0)
        sink->key(key, down);
}

// The position is ignored: the button goes down wherever the pointer already is.
void EvdevInputPlatform::postButton(int button, bool down, juce::Point<int>)
{
    if (const auto code = EvdevCodes::buttonCode(button); code != 0)
        sink->button(code, down);
}

void EvdevInputPlatform::postMotion(juce::Point<int>, juce::Point<int> delta, int)
{
    // A held button makes the motion a drag by itself, as with a real mouse.
    if (delta.x != 0 || delta.y != 0)
        sink->motion(delta.x, delta.y);
}

// Always reports success, since the sink takes nothing but relative steps.
bool EvdevInputPlatform::postRelativeMotion(juce::Point<int> delta, int dragButton)
{
    postMotion({}, delta, dragButton);
    return true;
}

void EvdevInputPlatform::postScroll(int verticalPixels, int horizontalPixels)
{
    // Positive amounts scroll down and to the right, as the sink counts them.
    const auto clicks = wheel.add(verticalPixels, horizontalPixels);
    // A call with no movement posts nothing, but the accumulator has already been given it.
    if (verticalPixels != 0 || horizontalPixels != 0)
        sink->scroll(verticalPixels, horizontalPixels, clicks.vertical, clicks.horizontal);
}

void EvdevInputPlatform::postSystemDefinedKey(int keyType, bool down)
{
    if (const auto key = EvdevCodes::keyForSystemDefinedKeyType(keyType); key != 0)
        sink->key(key, down);
}

void EvdevInputPlatform::toggleShowDesktop()
{
    if (windowSystem != nullptr)
        windowSystem->toggleShowDesktop();
}

int EvdevInputPlatform::runCommand(const juce::StringArray& arguments)
{
    return runner->run(arguments);
}

void EvdevInputPlatform::makeWindowTopmost(void* nativeHandle)
{
    if (windowSystem != nullptr)
        windowSystem->makeWindowTopmost(nativeHandle);
}

} // namespace korvana
