#include "actions/platform/X11InputPlatform.h"

#include "actions/platform/NullInputPlatform.h"

namespace korvana
{

struct X11InputPlatform::Impl
{
};

std::unique_ptr<X11InputPlatform> X11InputPlatform::open(const char*,
                                                         std::unique_ptr<SystemCommandRunner>)
{
    return {};
}

X11InputPlatform::X11InputPlatform(std::unique_ptr<Impl> i)
    : impl(std::move(i))
{
}
X11InputPlatform::~X11InputPlatform() = default;

juce::Point<double> X11InputPlatform::getPointerPosition()
{
    return {};
}
juce::Array<juce::Rectangle<int>> X11InputPlatform::getDisplayAreas()
{
    return {};
}
int X11InputPlatform::getPhysicalModifiers()
{
    return 0;
}
int X11InputPlatform::getModifierKeyCode(int)
{
    return 0;
}
int X11InputPlatform::getCapsLockKeyCode()
{
    return 0;
}
void X11InputPlatform::postKey(int, bool) {}
void X11InputPlatform::postButton(int, bool, juce::Point<int>) {}
void X11InputPlatform::postMotion(juce::Point<int>, juce::Point<int>, int) {}
void X11InputPlatform::postScroll(int, int) {}
void X11InputPlatform::postSystemDefinedKey(int, bool) {}
void X11InputPlatform::toggleShowDesktop() {}
int X11InputPlatform::runCommand(const juce::StringArray&)
{
    return -1;
}
void X11InputPlatform::makeWindowTopmost(void*) {}
unsigned long X11InputPlatform::keysymForKeyType(int)
{
    return 0;
}
void X11InputPlatform::overridePhysicalModifiers(int) {}
void X11InputPlatform::setSynchronous(bool) {}
int X11InputPlatform::getErrorCount() const
{
    return 0;
}

std::unique_ptr<InputPlatform> createSystemInputPlatform()
{
    if (auto x11 = X11InputPlatform::open())
        return x11;
    return std::make_unique<NullInputPlatform>();
}

} // namespace korvana
