#pragma once

#include "actions/platform/EvdevSink.h"
#include "actions/platform/InputPlatform.h"
#include "actions/platform/SystemCommandRunner.h"
#include "actions/platform/WheelClickAccumulator.h"

#include <memory>

namespace korvana
{

/** The platform layer of a Wayland desktop: input goes to an EvdevSink (the desktop
    portal or a uinput device) in kernel key codes and relative pointer steps, and
    reaches every window, native or XWayland.

    What input alone cannot do comes from the window system the program runs in
    (X11 under XWayland): the pointer position, the displays, the user's physical
    modifiers, "Show Desktop" and lifting windows above others. Without one the
    pointer position cannot be read: it stays at the origin of one display, and the
    motion posted is the relative steps the executor asks for, which is all a sink
    takes anyway. A button goes down where the pointer is; the position a click
    asks for cannot be warped to. */
class EvdevInputPlatform : public InputPlatform
{
public:
    /** windowSystem may be null. */
    EvdevInputPlatform(std::unique_ptr<EvdevSink> sink, std::unique_ptr<InputPlatform> windowSystem,
                       std::unique_ptr<SystemCommandRunner> runner = {});
    ~EvdevInputPlatform() override;

    juce::Point<double> getPointerPosition() override;
    juce::Array<juce::Rectangle<int>> getDisplayAreas() override;
    int getPhysicalModifiers() override;
    int getModifierKeyCode(int modifierBit) override;
    int getCapsLockKeyCode() override;
    void postKey(int nativeCode, bool down) override;
    void postButton(int button, bool down, juce::Point<int> position) override;
    void postMotion(juce::Point<int> position, juce::Point<int> delta, int dragButton) override;
    bool postRelativeMotion(juce::Point<int> delta, int dragButton) override;
    void postScroll(int verticalPixels, int horizontalPixels) override;
    void postSystemDefinedKey(int keyType, bool down) override;
    void toggleShowDesktop() override;
    int runCommand(const juce::StringArray& arguments) override;
    void makeWindowTopmost(void* nativeHandle) override;

    EvdevSink& getSink() noexcept { return *sink; }

private:
    std::unique_ptr<EvdevSink> sink;
    std::unique_ptr<InputPlatform> windowSystem;
    std::unique_ptr<SystemCommandRunner> runner;
    WheelClickAccumulator wheel;

    JUCE_DECLARE_NON_COPYABLE(EvdevInputPlatform)
};

} // namespace korvana
