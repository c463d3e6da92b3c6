#pragma once

#include "actions/platform/InputPlatform.h"

namespace korvana
{

/** The platform layer when there is no window system to post to: every posting
    call does nothing, the pointer sits at the origin of one 1920 x 1080 display. */
class NullInputPlatform : public InputPlatform
{
public:
    juce::Point<double> getPointerPosition() override { return {}; }
    juce::Array<juce::Rectangle<int>> getDisplayAreas() override
    {
        return juce::Array<juce::Rectangle<int>>(juce::Rectangle<int>(0, 0, 1920, 1080));
    }
    int getPhysicalModifiers() override { return 0; }
    int getModifierKeyCode(int) override { return 0; }
    int getCapsLockKeyCode() override { return 0; }
    void postKey(int, bool) override {}
    void postButton(int, bool, juce::Point<int>) override {}
    void postMotion(juce::Point<int>, juce::Point<int>, int) override {}
    void postScroll(int, int) override {}
    void postSystemDefinedKey(int, bool) override {}
    void toggleShowDesktop() override {}
    int runCommand(const juce::StringArray&) override { return -1; }
    void makeWindowTopmost(void*) override {}
};

} // namespace korvana
