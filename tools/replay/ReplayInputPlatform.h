#pragma once

#include "ReplayOutput.h"

#include "actions/platform/InputPlatform.h"

#include <memory>

namespace korvana
{

/** The platform layer of a replay: every operation the executor issues is
    printed as one JSON line and handed to the layer underneath (a recording
    layer, or the X server's with --inject). Commands (system actions, launching
    files) are printed but never run, so a replay cannot lock, suspend or power
    off the machine. */
class ReplayInputPlatform : public InputPlatform
{
public:
    ReplayInputPlatform(std::unique_ptr<InputPlatform> target, ReplayOutput& output);

    juce::Point<double> getPointerPosition() override;
    juce::Array<juce::Rectangle<int>> getDisplayAreas() override;
    int getPhysicalModifiers() override;
    int getModifierKeyCode(int modifierBit) override;
    int getCapsLockKeyCode() override;
    void postKey(int nativeCode, bool down) override;
    void postButton(int button, bool down, juce::Point<int> position) override;
    void postMotion(juce::Point<int> position, juce::Point<int> delta, int dragButton) override;
    void postScroll(int verticalPixels, int horizontalPixels) override;
    void postSystemDefinedKey(int keyType, bool down) override;
    void toggleShowDesktop() override;
    int runCommand(const juce::StringArray& arguments) override;
    void makeWindowTopmost(void* nativeHandle) override;

private:
    void print(const std::string& fields);

    std::unique_ptr<InputPlatform> target;
    ReplayOutput& output;
};

} // namespace korvana
