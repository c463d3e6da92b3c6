#pragma once

#include "actions/platform/InputPlatform.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>

namespace korvana
{

/** Lets input through to a platform or holds it back, for a time in which gestures
    must be seen but must not act (the demo without a controller). While closed it
    drops every press, motion, scroll, key and command, but still lets through the
    release of a key or button that it let down while open, so that closing it
    never leaves anything stuck. Reading the pointer, the displays and the
    modifiers, and lifting windows, always pass. Any thread. */
class InputGate : public InputPlatform
{
public:
    /** The switch the gate reads; others (the demo) hold it too. */
    using Switch = std::shared_ptr<std::atomic<bool>>;

    InputGate(std::unique_ptr<InputPlatform> target, Switch open);

    static Switch makeSwitch(bool open) { return std::make_shared<std::atomic<bool>>(open); }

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

private:
    bool isOpen() const { return open->load(); }
    /** Whether a press or release of this thing may pass, keeping the set of what
        is down through the gate. */
    bool passes(std::set<int>& down, int what, bool pressed);

    std::unique_ptr<InputPlatform> target;
    Switch open;
    std::mutex mutex;
    std::set<int> keysDown, buttonsDown, systemKeysDown;
};

} // namespace korvana
