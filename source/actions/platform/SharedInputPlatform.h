#pragma once

#include "actions/platform/InputPlatform.h"

#include <memory>

namespace korvana
{

/** Forwards every call to a platform that others share, so that a test can keep
    reading a RecordingInputPlatform after the NativeInput that used it is gone
    (for example to see what its destruction released). */
class SharedInputPlatform : public InputPlatform
{
public:
    explicit SharedInputPlatform(std::shared_ptr<InputPlatform> target);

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
    std::shared_ptr<InputPlatform> target;
};

} // namespace korvana
